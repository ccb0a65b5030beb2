#pragma once
// Small observable values that carry the event rules of the window's controls.
// Writing the value already held is no change and runs nothing, which is what
// brings chains of handlers that update each other to rest. Handlers run in
// the order they subscribed, inside the write that changed the value.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tunorama {

// A list of subscribers run on a change.
class Signal {
 public:
  using Handler = std::function<void()>;
  void subscribe(Handler h) { handlers_.push_back(std::move(h)); }
  void fire() const {
    // Index loop: a handler may subscribe another one while it runs.
    for (size_t i = 0; i < handlers_.size(); ++i) handlers_[i]();
  }

 private:
  std::vector<Handler> handlers_;
};

// A value whose every change runs its subscribers (texts, flags).
template <typename T>
class Observed {
 public:
  Observed() = default;
  explicit Observed(T initial) : value_(std::move(initial)) {}
  Observed(const Observed&) = delete;
  Observed& operator=(const Observed&) = delete;

  const T& get() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: reads like the plain field
  // Returns whether the value changed.
  bool set(const T& v) {
    if (v == value_) return false;
    value_ = v;
    changed_.fire();
    return true;
  }
  Observed& operator=(const T& v) {
    set(v);
    return *this;
  }
  void subscribe(Signal::Handler h) { changed_.subscribe(std::move(h)); }

 private:
  T value_{};
  Signal changed_;
};

using ObservedText = Observed<QString>;
using ObservedFlag = Observed<bool>;

// A list of texts shown by a list box. Every change of its contents runs the
// subscribers of changed(); removing or clearing entries deselects the list's
// selection silently, as list boxes do.
class ObservedList {
 public:
  ObservedList() = default;
  ObservedList(const ObservedList&) = delete;
  ObservedList& operator=(const ObservedList&) = delete;

  const QStringList& items() const { return items_; }
  int size() const { return int(items_.size()); }
  bool has(int i) const { return i >= 0 && i < size(); }
  const QString& at(int i) const { return items_.at(i); }
  // The entry's text, or nothing for an index without an entry.
  std::optional<QString> value(int i) const {
    if (!has(i)) return std::nullopt;
    return items_.at(i);
  }

  void append(const QString& s);
  bool replace(int i, const QString& s);
  bool removeAt(int i);
  void clear();
  // Replaces all entries at once (one change notification).
  void assign(QStringList items);

  // Increases with every change, so a view can tell whether to redraw.
  quint64 revision() const { return revision_; }
  void subscribe(Signal::Handler h) { changed_.subscribe(std::move(h)); }

 private:
  friend class ListSelection;
  void touched();
  QStringList items_;
  quint64 revision_ = 0;
  Signal changed_;
  class ListSelection* selection_ = nullptr;
};

// The selection index of a list: -1 means no entry is selected.
class ListSelection {
 public:
  explicit ListSelection(ObservedList& list) : list_(list) { list_.selection_ = this; }
  ListSelection(const ListSelection&) = delete;
  ListSelection& operator=(const ListSelection&) = delete;

  int get() const { return index_; }
  operator int() const { return index_; }  // NOLINT
  // The same value runs nothing; an index with no entry fails and changes
  // nothing; -1 deselects.
  bool set(int index);
  void subscribe(Signal::Handler h) { changed_.subscribe(std::move(h)); }
  // Runs just before a change takes effect, while get() still holds the old index.
  void subscribeAboutToChange(Signal::Handler h) { aboutToChange_.subscribe(std::move(h)); }

 private:
  friend class ObservedList;
  void clearSilently() { index_ = -1; }
  ObservedList& list_;
  int index_ = -1;
  Signal aboutToChange_;
  Signal changed_;
};

// A scroll bar's value between a lower and an upper bound.
class BoundedValue {
 public:
  BoundedValue(int lower, int upper, int value) : lower_(lower), upper_(upper), value_(value) {}
  BoundedValue(const BoundedValue&) = delete;
  BoundedValue& operator=(const BoundedValue&) = delete;

  int get() const { return value_; }
  operator int() const { return value_; }  // NOLINT
  int lower() const { return lower_; }
  int upper() const { return upper_; }
  // Out of bounds fails and the value stays; the same value is no change.
  bool set(int v);
  // A bound below the value brings the value down to it, which is a change.
  // A bound below the lower bound fails.
  bool setUpper(int upper);
  void subscribe(Signal::Handler h) { changed_.subscribe(std::move(h)); }
  // Runs when a bound changes (no event for the program, only for views).
  void subscribeBounds(Signal::Handler h) { bounds_.subscribe(std::move(h)); }

 private:
  int lower_;
  int upper_;
  int value_;
  Signal changed_;
  Signal bounds_;
};

}  // namespace tunorama
