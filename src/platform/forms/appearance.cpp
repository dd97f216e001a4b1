/*
 * Moves the place as one step and notifies Geometry before calling moved(); each font setter edits
 * a copy, so setFont notifies only when the font really differs.
 */
#include "platform/forms/appearance.h"

namespace vm::forms {

void Appearance::move(float left, float top, float width, float height) {
  // Unchanged values raise nothing.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  notify(Prop::Geometry);
  moved();
}

void Appearance::setFontName(const QString& n) {
  Font f = font_;
  f.name = n;
  setFont(f);
}

void Appearance::setFontSize(float s) {
  Font f = font_;
  f.size = s;
  setFont(f);
}

void Appearance::setFontBold(bool b) {
  Font f = font_;
  f.bold = b;
  setFont(f);
}

}  // namespace vm::forms
