#pragma once
// A control array: controls of one name told apart by their Index, as TextD(0) to TextD(23).
// The elements keep their addresses for the life of the form.
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vm::forms {

class Form;

template <typename T>
class ControlArray {
 public:
  // Creates the elements lbound..ubound, named `name` with their index, on the form.
  ControlArray(Form* form, const QString& name, int lbound, int ubound)
      : name_(name), lbound_(lbound) {
    for (int i = lbound; i <= ubound; ++i)
      items_.push_back(std::make_unique<T>(form, name, static_cast<int16_t>(i)));
  }

  const QString& name() const { return name_; }
  int lbound() const { return lbound_; }
  int ubound() const { return lbound_ + count() - 1; }
  int count() const { return static_cast<int>(items_.size()); }
  bool contains(int index) const { return index >= lbound_ && index <= ubound(); }

  // By Index; throws std::out_of_range for an index the array does not have (VB's
  // "Control array element does not exist").
  T& operator[](int index) const { return at(index); }
  T& operator()(int index) const { return at(index); }
  T& at(int index) const {
    if (!contains(index))
      throw std::out_of_range("control array element does not exist: " + name_.toStdString() +
                              "(" + std::to_string(index) + ")");
    return *items_[static_cast<size_t>(index - lbound_)];
  }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  QString name_;
  int lbound_;
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace vm::forms
