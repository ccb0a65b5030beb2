// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small observable values that carry the event rules of the window's controls.
// Writing the value already held is no change and runs nothing, which is what
// brings chains of handlers that update each other to rest. Handlers run in
// the order they subscribed, inside the write that changed the value.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tunorama {

class Signal;

// What a subscription gives back. cancel() drops the handler: a view that
// closes leaves nothing behind. A handle thrown away leaves the handler
// subscribed for the signal's life, as before handles existed.
class Subscription {
 public:
  Subscription() = default;
  // Drops the handler; nothing when it is already dropped or the signal is
  // gone. A handler that cancels itself finishes its run.
  void cancel();
  // Whether the handler is still subscribed.
  bool active() const;

 private:
  friend class Signal;
  struct Slot {
    std::shared_ptr<std::function<void()>> handler;
  };
  std::weak_ptr<std::vector<Slot>> slots_;
  std::weak_ptr<std::function<void()>> handler_;
};

// A list of subscribers run on a change.
class Signal {
 public:
  using Handler = std::function<void()>;
  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  Subscription subscribe(Handler h);
  // The handler is dropped when context is destroyed (a dialog, a view).
  Subscription subscribe(const QObject* context, Handler h);
  void fire() const {
    // Index loop: a handler may subscribe another one while it runs; the
    // handler is held while it runs, so it may cancel itself.
    ++firing_;
    for (size_t i = 0; i < slots_->size(); ++i) {
      const std::shared_ptr<Handler> h = (*slots_)[i].handler;
      if (h) (*h)();
    }
    --firing_;
  }

 private:
  std::shared_ptr<std::vector<Subscription::Slot>> slots_ =
      std::make_shared<std::vector<Subscription::Slot>>();
  mutable int firing_ = 0;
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
  Subscription subscribe(Signal::Handler h) { return changed_.subscribe(std::move(h)); }
  Subscription subscribe(const QObject* context, Signal::Handler h) {
    return changed_.subscribe(context, std::move(h));
  }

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
  Subscription subscribe(Signal::Handler h) { return changed_.subscribe(std::move(h)); }
  Subscription subscribe(const QObject* context, Signal::Handler h) {
    return changed_.subscribe(context, std::move(h));
  }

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
  Subscription subscribe(Signal::Handler h) { return changed_.subscribe(std::move(h)); }
  Subscription subscribe(const QObject* context, Signal::Handler h) {
    return changed_.subscribe(context, std::move(h));
  }
  // Runs just before a change takes effect, while get() still holds the old index.
  Subscription subscribeAboutToChange(Signal::Handler h) { return aboutToChange_.subscribe(std::move(h)); }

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
  Subscription subscribe(Signal::Handler h) { return changed_.subscribe(std::move(h)); }
  Subscription subscribe(const QObject* context, Signal::Handler h) {
    return changed_.subscribe(context, std::move(h));
  }
  // Runs when a bound changes (no event for the program, only for views).
  Subscription subscribeBounds(Signal::Handler h) { return bounds_.subscribe(std::move(h)); }
  Subscription subscribeBounds(const QObject* context, Signal::Handler h) {
    return bounds_.subscribe(context, std::move(h));
  }

 private:
  int lower_;
  int upper_;
  int value_;
  Signal changed_;
  Signal bounds_;
};

}  // namespace tunorama
