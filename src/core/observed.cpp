// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/observed.h"

namespace tunorama {

// Implements change notification: a Signal keeps shared handlers in a slot list, and a
// Subscription holds weak references to both, so it can empty its slot without keeping the signal
// alive. The observed values fire their signals once their state has changed.
void Subscription::cancel() {
  const auto list = slots_.lock();
  const auto handler = handler_.lock();
  if (!list || !handler) return;
  for (auto it = list->begin(); it != list->end(); ++it) {
    if (it->handler == handler) {
      // Emptied, not erased: a signal that is firing walks the slots by index.
      it->handler.reset();
      break;
    }
  }
}

bool Subscription::active() const { return !handler_.expired() && !slots_.expired(); }

Subscription Signal::subscribe(Handler h) {
  // Slots emptied by cancel() are taken out here, never while one fires.
  if (firing_ == 0) std::erase_if(*slots_, [](const Subscription::Slot& s) { return !s.handler; });
  Subscription sub;
  auto handler = std::make_shared<Handler>(std::move(h));
  slots_->push_back({handler});
  sub.slots_ = slots_;
  sub.handler_ = handler;
  return sub;
}

Subscription Signal::subscribe(const QObject* context, Handler h) {
  Subscription sub = subscribe(std::move(h));
  // The lambda holds a copy of sub, so destroying context cancels it; cancel() does nothing once
  // the signal is gone.
  QObject::connect(context, &QObject::destroyed, [sub]() mutable { sub.cancel(); });
  return sub;
}

void ObservedList::touched() {
  // The revision grows on every edit, even a replace with the same text.
  ++revision_;
  changed_.fire();
}

void ObservedList::append(const QString& s) {
  items_.append(s);
  touched();
}

bool ObservedList::replace(int i, const QString& s) {
  if (!has(i)) return false;
  items_[i] = s;
  touched();
  return true;
}

bool ObservedList::removeAt(int i) {
  if (!has(i)) return false;
  items_.removeAt(i);
  // Removal shifts later indices, so the selection is cleared without firing; only the list's own
  // signal reports it.
  if (selection_) selection_->clearSilently();
  touched();
  return true;
}

void ObservedList::clear() {
  items_.clear();
  if (selection_) selection_->clearSilently();
  touched();
}

void ObservedList::assign(QStringList items) {
  items_ = std::move(items);
  if (selection_) selection_->clearSilently();
  touched();
}

bool ListSelection::set(int index) {
  // Setting the current index succeeds without firing, and -1 clears the selection.
  if (index == index_) return true;
  if (index != -1 && !list_.has(index)) return false;
  aboutToChange_.fire();
  index_ = index;
  changed_.fire();
  return true;
}

bool BoundedValue::set(int v) {
  if (v < lower_ || v > upper_) return false;
  if (v == value_) return true;
  value_ = v;
  changed_.fire();
  return true;
}

bool BoundedValue::setUpper(int upper) {
  if (upper < lower_) return false;
  if (upper == upper_) return true;
  upper_ = upper;
  bounds_.fire();
  // Lowering the upper bound below the value clamps it: with value 80, setUpper(50) fires bounds,
  // then changed with 50.
  if (value_ > upper_) {
    value_ = upper_;
    changed_.fire();
  }
  return true;
}

}  // namespace tunorama
