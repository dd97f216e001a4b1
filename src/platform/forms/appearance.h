#pragma once
// What forms and controls have alike: their place in twips, Enabled, the colours and the font.
// Every setter that changes a value raises `changed` with the property, so a bound widget can
// copy it.
#include <QString>
#include <cstdint>

#include "platform/colors.h"
#include "platform/forms/event.h"

namespace vm::forms {

// The property a `changed` notification is about.
enum class Prop {
  Geometry, Enabled, Visible, BackColor, ForeColor, Font, ToolTipText, Alignment, Container,
  Text, Caption, Locked, MaxLength, MultiLine, BorderStyle, Items, ListIndex, Value, Checked,
  Shortcut, MenuItems, Interval, Row, Col, Columns, Data, ReadOnly, RecordSource, LineEnds,
  AutoRedraw, Other,
  Focus,  // the control took the focus (code moved it there)
};

struct Font {
  QString name = QStringLiteral("MS Sans Serif");
  float size = 8.25f;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const Font&) const = default;
};

class Appearance {
 public:
  virtual ~Appearance() = default;
  Appearance(const Appearance&) = delete;
  Appearance& operator=(const Appearance&) = delete;

  // Position and size in twips (Single, as VB keeps them).
  float left() const { return left_; }
  float top() const { return top_; }
  float width() const { return width_; }
  float height() const { return height_; }
  void setLeft(float v) { move(v, top_, width_, height_); }
  void setTop(float v) { move(left_, v, width_, height_); }
  void setWidth(float v) { move(left_, top_, v, height_); }
  void setHeight(float v) { move(left_, top_, width_, v); }
  void move(float left, float top, float width, float height);

  bool enabled() const { return enabled_; }
  void setEnabled(bool v) { assign(enabled_, v, Prop::Enabled); }
  OleColor backColor() const { return backColor_; }
  void setBackColor(OleColor c) { assign(backColor_, c, Prop::BackColor); }
  OleColor foreColor() const { return foreColor_; }
  void setForeColor(OleColor c) { assign(foreColor_, c, Prop::ForeColor); }
  const Font& font() const { return font_; }
  void setFont(const Font& f) { assign(font_, f, Prop::Font); }
  void setFontName(const QString& n);
  void setFontSize(float s);
  void setFontBold(bool b);

  // Notification of every property change, for the gui binder.
  Event<Prop> changed;

 protected:
  Appearance(OleColor back, OleColor fore) : backColor_(back), foreColor_(fore) {}
  void notify(Prop p) const { changed.raise(p); }
  template <typename T>
  bool assign(T& field, const T& v, Prop p) {
    if (field == v) return false;
    field = v;
    notify(p);
    return true;
  }
  // After the place or size changed (a form raises Resize).
  virtual void moved() {}

 private:
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool enabled_ = true;
  OleColor backColor_;
  OleColor foreColor_;
  Font font_;
};

}  // namespace vm::forms
