#include "ui/dialoghost.h"

#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "ui/form5.h"
#include "ui/form6.h"


namespace tunorama {

DialogHost::DialogHost(MainWindowState& state, Prompt& prompt, LyricAuthoring& lyrics,
                       std::function<void()> showHelp, QWidget* mainWindow)
    : state_(state), prompt_(prompt), lyrics_(lyrics), showHelp_(std::move(showHelp)), mainWindow_(mainWindow) {}

DialogHost::~DialogHost() {
  delete form2_.data();
  delete form3_.data();
  delete form4_.data();
  delete form5_.data();
  delete form6_.data();
}

Form2* DialogHost::addFilesIfOpen() const { return form2_; }
Form3* DialogHost::loadIfOpen() const { return form3_; }
Form4* DialogHost::saveIfOpen() const { return form4_; }
Form5* DialogHost::welcomeIfOpen() const { return form5_; }
Form6* DialogHost::loadTextIfOpen() const { return form6_; }

template <typename Form>
Form& DialogHost::track(QPointer<Form>& slot, Form* created) {
  slot = created;
  // Forget the dialog as soon as it accepts a close: it is deleted later,
  // and must not be shown again in between.
  QObject::connect(created, &DialogWindow::closed, created, [&slot, created] {
    if (slot == created) slot.clear();
  });
  return *created;
}

void DialogHost::bringToFront(DialogWindow& dialog) {
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
}

Form2& DialogHost::addFiles() {
  if (form2_) return *form2_;
  return track(form2_, new Form2(state_, mainWindow_));
}

Form3& DialogHost::load() {
  if (form3_) return *form3_;
  return track(form3_, new Form3(state_, prompt_, mainWindow_));
}

void DialogHost::showAddFiles() {
  bringToFront(addFiles());
}

void DialogHost::showLoad() {
  bringToFront(load());
}

void DialogHost::showSave() {
  if (!form4_) track(form4_, new Form4(state_, prompt_, mainWindow_));
  bringToFront(*form4_);
}

void DialogHost::showLoadText() {
  if (!form6_) track(form6_, new Form6(lyrics_, prompt_, mainWindow_));
  bringToFront(*form6_);
}

void DialogHost::showWelcome() {
  if (!form5_) track(form5_, new Form5(showHelp_, nullptr));
  bringToFront(*form5_);
}

void DialogHost::closeAll() {
  if (form2_) form2_->close();
  if (form3_) form3_->close();
  if (form4_) form4_->close();
  if (form5_) form5_->close();
  if (form6_) form6_->close();
}

}  // namespace tunorama
