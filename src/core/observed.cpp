#include "core/observed.h"

namespace tunorama {

void ObservedList::touched() {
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
  if (value_ > upper_) {
    value_ = upper_;
    changed_.fire();
  }
  return true;
}

}  // namespace tunorama
