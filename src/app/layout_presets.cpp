// The tables of the four main-window layouts, in twips.
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "app/layout_preset.h"
#include "platform/fonts.h"

namespace vm::app {

namespace {

enum Col { S, M, MW, L };

// The regions of the window, from top to bottom: Left, Top, Width, Height per layout.
struct Region {
  const char* name;
  float v[4][4];
};
const Region kRegions[] = {
    {"Plot", {{120, 15, 11550, 4020}, {240, 15, 14760, 5235}, {360, 15, 18375, 5235}, {360, 15, 21015, 6000}}},
    {"LabelTopHeader", {{120, 4050, 11535, 300}, {240, 5250, 14756, 405}, {360, 5250, 18375, 405}, {360, 6090, 21015, 405}}},
    {"CommandExpand", {{120, 4380, 330, 360}, {240, 5700, 330, 360}, {360, 5700, 330, 360}, {360, 6555, 330, 360}}},
    {"TextObjectMedium", {{720, 4380, 1095, 360}, {960, 5712, 1455, 360}, {960, 5700, 1575, 360}, {960, 6555, 1815, 405}}},
    {"TextObjectDistance", {{1906, 4380, 855, 360}, {2520, 5712, 1215, 360}, {2640, 5700, 1695, 360}, {2863, 6555, 1815, 405}}},
    {"TextObjectAngle", {{2852, 4380, 735, 360}, {3840, 5712, 1215, 360}, {4440, 5700, 1575, 360}, {4766, 6555, 1935, 405}}},
    {"TextObjectHeight", {{3678, 4380, 855, 360}, {5160, 5712, 1455, 360}, {6120, 5700, 1455, 360}, {6789, 6555, 1605, 405}}},
    {"TextUnits", {{4624, 4380, 735, 360}, {6720, 5712, 855, 360}, {7680, 5700, 1335, 360}, {8482, 6555, 1455, 360}}},
    {"ComboDesignNM", {{5450, 4380, 2115, 360}, {7680, 5712, 1935, 360}, {9120, 5700, 2655, 360}, {10025, 6555, 3240, 360}}},
    {"TextZone", {{7656, 4380, 675, 360}, {9645, 5712, 975, 360}, {11925, 5700, 1455, 375}, {13353, 6555, 1935, 405}}},
    {"TextSurf", {{8422, 4380, 855, 360}, {10680, 5712, 1575, 360}, {13470, 5700, 1935, 375}, {15376, 6555, 1935, 405}}},
    {"TextThisX", {{9368, 4380, 1095, 360}, {12360, 5712, 1230, 360}, {15510, 5700, 1590, 375}, {17399, 6555, 1950, 405}}},
    // Y-Val's width is set from the band below (it ends the row inside the band).
    {"TextThisY", {{10560, 4380, 1110, 360}, {13680, 5712, 1332, 360}, {17160, 5700, 1575, 375}, {19440, 6540, 1950, 405}}},
    {"GridDetail", {{120, 4813, 11550, 1185}, {240, 6120, 14756, 1905}, {360, 6120, 18345, 1905}, {360, 7035, 21015, 2250}}},
    {"GridListing", {{120, 5400, 11550, 615}, {240, 6840, 14760, 1095}, {360, 8400, 18345, 1095}, {360, 8040, 21015, 855}}},
    // Medium Wide's read-out heads as wide as the list that lies over them (15 twips more
    // would show a pixel beside it).
    {"LabelHeader", {{120, 6225, 11550, 270}, {240, 8070, 14756, 330}, {360, 8070, 18345, 330}, {360, 9600, 21015, 330}}},
};

// Each caption of the object row stands in the grey band above its box.
const std::pair<const char*, const char*> kCaptionOver[] = {
    {"LabelObjectMedium", "TextObjectMedium"}, {"LabelObjDist", "TextObjectDistance"},
    {"LabelObjAng", "TextObjectAngle"},        {"LabelObjHt", "TextObjectHeight"},
    {"LabelUnits", "TextUnits"},               {"LabelDesignNM", "ComboDesignNM"},
    {"LabelZone", "TextZone"},                 {"LabelCurSurf", "TextSurf"},
    {"LabelXVal", "TextThisX"},                {"LabelYVal", "TextThisY"},
};

// The read-out block: seven columns of six rows.
struct Readouts {
  float labelLeft[3], labelWidth[3];  // LabelD(0..5), (6..11), (12..17)
  float textLeft[4], textWidth[4];    // TextD(0..5), (6..11), (12..17), (18..23)
  float firstTop, lastTop;
  float boxHeight, middleBoxHeight;   // TextD(6..11) may be taller
};
const Readouts kReadouts[4] = {
    // Small's first captions start at the list's left edge (not before it, where they would
    // show beside the list that covers the read-outs).
    // They reach to the boxes beside them, room that "Focal Length" needs in the read-outs' font.
    {{120, 3120, 8280}, {1110, 1800, 1650}, {1230, 5160, 6720, 10080}, {1350, 1350, 975, 1500}, 6510, 7650, 195, 229},
    {{765, 4560, 10665}, {1275, 2715, 1995}, {2310, 7320, 8880, 12960}, {2055, 1500, 1200, 1755}, 8430, 9810, 330, 330},
    {{1260, 6720, 13785}, {1635, 2715, 2100}, {2910, 9840, 11640, 16080}, {2055, 1500, 1200, 1755}, 8430, 9810, 330, 330},
    {{2445, 7920, 14985}, {1635, 2715, 2100}, {4260, 11040, 12840, 17280}, {1980, 1500, 1320, 1755}, 10110, 11850, 330, 330},
};

forms::Font font(const char* name, float size, bool bold = false) {
  forms::Font f;
  f.name = QString::fromLatin1(name);
  f.size = size;
  f.bold = bold;
  return f;
}

// The window: its name, caption, design size and when it is maximised; the list's collapsed place
// and the surface grid's rows.
void SetWindow(LayoutPreset& p, app::LayoutSize size) {
  const int c = static_cast<int>(size);
  const app::LayoutInfo& info = app::layoutInfo(size);
  static const float designSize[4][2] = {{11760, 7980}, {15150, 10200}, {15240, 10515}, {15240, 10500}};
  static const char* const caption[4] = {"Velmora by Tolvane Labs - Form S", "Velmora by Tolvane Labs - Form M",
                                         "Velmora by Tolvane Labs - Form MW", "Velmora by Tolvane Labs - Form L"};
  p.size = size;
  p.formSize = QString::fromLatin1(info.formSize);
  p.windowName = QString::fromLatin1(info.windowName);
  p.layoutCode = QString::fromLatin1(info.code);
  p.designCaption = QString::fromLatin1(caption[c]);
  p.designWidth = designSize[c][0];
  p.designHeight = designSize[c][1];
  p.PlotAspect = info.plotAspect;
  p.centringDivisor = c == L ? 1.96f : 1.88f;
  p.alwaysMaximised = c == MW || c == L;
  p.maximisedBelowWidthPx = c == S ? 801 : c == M ? 1025 : 0;
  p.maximisedBelowHeightPx = c == S ? 601 : c == M ? 769 : 0;
  static const float listing[4][2] = {{4800, 3125}, {6120, 3976}, {6120, 3976}, {7035, 5130}};
  p.listingTopCollapsed = listing[c][0];
  // The list covers the read-out block to its last row: one that ends above it leaves the
  // lowest boxes and the separators peeping out a few pixels under it.
  const Readouts& block = kReadouts[c];
  p.listingHeightCollapsed =
      std::max(listing[c][1], block.lastTop + std::max(block.boxHeight, block.middleBoxHeight) - listing[c][0]);
  static const int rows[4] = {5, 6, 6, 8};
  static const float expandedRowHeight[4] = {240.675f, 284, 284, 285};
  static const float traceRowHeight[4] = {240.675f, 280, 280, 285};
  p.detailRowsExpanded = rows[c];
  p.detailRowHeightExpanded = expandedRowHeight[c];
  p.detailRowsTrace = rows[c];
  p.detailRowHeightTrace = traceRowHeight[c];
  p.dataReadOnlyAtDesign = c == MW;
}

// The places of the regions and of the captions over the object row's boxes.
void PlaceRegions(LayoutPreset& p, int c) {
  for (const Region& r : kRegions)
    p.places.push_back({r.name, -1, r.v[c][0], r.v[c][1], r.v[c][2], r.v[c][3]});
  const Region& band = kRegions[1];
  // The last box of the object row, Y-Val, and its right-aligned caption end as far inside the
  // band as Y-Val stands from X-Val: flush with the band's end (or over it) they read as cut off.
  {
    const ControlPlace x = *p.place(QStringLiteral("TextThisX"));
    for (ControlPlace& y : p.places)
      if (qstrcmp(y.name, "TextThisY") == 0) y.width = band.v[c][0] + band.v[c][2] - (y.left - x.left - x.width) - y.left;
  }
  for (const auto& [label, box] : kCaptionOver) {
    const ControlPlace* b = p.place(QString::fromLatin1(box));
    p.places.push_back({label, -1, b->left, band.v[c][1], b->width, band.v[c][3]});
  }
  // "Current Surface" (and its shorter forms) reaches over the gaps beside its box, to the boxes
  // of the zone and of X-Val: the caption needs more than the box's width in the band's font.
  for (ControlPlace& cur : p.places)
    if (qstrcmp(cur.name, "LabelCurSurf") == 0) {
      const ControlPlace zone = *p.place(QStringLiteral("TextZone"));
      const ControlPlace x = *p.place(QStringLiteral("TextThisX"));
      cur.left = zone.left + zone.width;
      cur.width = x.left - cur.left;
    }
  // Small's longer, right-aligned "Object Medium" reaches from the band's left edge to the
  // right edge of its box.
  if (c == S) {
    ControlPlace& medium = p.places[p.places.size() - std::size(kCaptionOver)];
    medium.width = medium.left + medium.width - band.v[c][0];
    medium.left = band.v[c][0];
  }
}

// The places of the read-outs' captions and boxes, six rows of them.
void PlaceReadOuts(LayoutPreset& p, int c) {
  const Readouts& r = kReadouts[c];
  const float step = (r.lastTop - r.firstTop) / 5.0f;
  for (int i = 0; i < 18; ++i) {
    const int g = i / 6;
    const float top = r.firstTop + static_cast<float>(i % 6) * step;
    float left = r.labelLeft[g], width = r.labelWidth[g];
    if (c == S && i == 9) {  // the longest caption, midway between the divider and its value box
      left = 2985;
      width = r.textLeft[1] - left;
    }
    p.places.push_back({"LabelD", i, left, top, width, r.boxHeight});
  }
  for (int i = 0; i < 24; ++i) {
    const int g = i / 6;
    const float top = r.firstTop + static_cast<float>(i % 6) * step;
    p.places.push_back({"TextD", i, r.textLeft[g], top, r.textWidth[g], g == 1 ? r.middleBoxHeight : r.boxHeight});
  }
}

void SetFonts(LayoutPreset& p, int c) {
  const float objectBox[4] = {9, 9.75f, 11.25f, 11.25f};
  const float objectCaption[4] = {8.25f, 9.75f, 11.25f, 11.25f};
  p.objectBoxFont = font("MS Reference Sans Serif", objectBox[c]);
  p.unitsFont = font("MS Reference Sans Serif", c == S ? 9 : 9.75f);
  p.objectCaptionFont = font("MS Reference Sans Serif", objectCaption[c], true);
  p.readoutFont = font("MS Sans Serif", c == S ? 8.25f : 9.75f);
  p.legendFont = font("MS Sans Serif", c == S ? 9.75f : 12, true);
  p.expandFont = font("MS Sans Serif", 12, true);
  p.plotFont = font("MS Sans Serif", 8.25f);
  p.formFont = font("MS Sans Serif", 12);
}

// The captions of the object row, the list's heads and the read-outs' heads.
void SetCaptions(LayoutPreset& p, int c) {
  const Readouts& r = kReadouts[c];
  p.labelObjectMedium = c == S ? "Object Medium" : "Obj Medium";
  p.labelObjDist = c == S ? "Dist" : "Obj Dist";
  p.labelObjAng = c == S ? "Angle" : "Obj Angle";
  p.labelObjHt = c == S ? "Height" : "Obj Height";
  p.labelCurSurf = c == S ? "Cur Surf" : c == M ? "Current Surf" : "Current Surface";
  p.labelObjectMediumAlignment = c == S ? forms::kAlignRight : forms::kAlignCenter;
  p.labelXYAlignment = c == S || c == M ? forms::kAlignCenter : forms::kAlignRight;
  p.listingHead3 = c == M ? "FL" : "Design FL";
  p.listingHead7 = c == M ? "Obj Dist" : "Object Dist";
  p.readOutHeadsLeft = kRegions[15].v[c][0];
  p.readOutHeads = {{{"Image Distance", r.labelLeft[0]},
                     {"Aberration", r.labelLeft[1]},
                     {"Value", r.textLeft[1]},
                     {"Tolerance", r.textLeft[2]},
                     {"Other", r.labelLeft[2]},
                     {"Value", r.textLeft[3]}}};
}

// The surface grid's columns. Small's coefficients are as wide as "-0.000000E-00" needs with the
// cell's margins and its grid line, the room taken from the diameter, distance, radius,
// eccentricity and tilt, which need less: the columns with the scroll bar of a long prescription
// stay within the grid's width, so no horizontal scroll bar hides its last row.
void SetDetailColumnWidths(LayoutPreset& p, int c) {
  static const float detailWidths[4][14] = {
      {0, 450, 1005, 1200, 885, 885, 990, 1080, 1215, 1215, 1215, 870, 0, 0},
      {0, 480, 1095, 1440, 1320, 1395, 1305, 1305, 1605, 1605, 1560, 1110, 0, 0},
      {0, 585, 1380, 1800, 1650, 2055, 1650, 1635, 2025, 2010, 1710, 1350, 0, 0},
      {0, 585, 1575, 1875, 2040, 1710, 1560, 1635, 2400, 2400, 2400, 2220, 0, 0},
  };
  for (int k = 0; k < 14; ++k) p.detailColumnWidths[static_cast<size_t>(k)] = detailWidths[c][k];
}

LayoutPreset build(app::LayoutSize size) {
  const int c = static_cast<int>(size);
  LayoutPreset p;
  SetWindow(p, size);
  PlaceRegions(p, c);
  PlaceReadOuts(p, c);
  SetFonts(p, c);
  SetCaptions(p, c);
  SetDetailColumnWidths(p, c);
  return p;
}

}  // namespace

bool LayoutPreset::maximisedAtLoad(float screenWidthPx, float screenHeightPx) const {
  return alwaysMaximised ||
         (screenWidthPx < maximisedBelowWidthPx && screenHeightPx < maximisedBelowHeightPx);
}

const ControlPlace* LayoutPreset::place(const QString& name, int index) const {
  for (const ControlPlace& p : places)
    if (p.index == index && name == QLatin1String(p.name)) return &p;
  return nullptr;
}

const LayoutPreset& layoutPreset(app::LayoutSize size) {
  static const LayoutPreset presets[4] = {build(app::LayoutSize::Small), build(app::LayoutSize::Medium),
                                          build(app::LayoutSize::MediumWide), build(app::LayoutSize::Large)};
  return presets[static_cast<int>(size)];
}

// The blanks before each word are as many as bring it nearest its column's left edge in the
// band's own font on the screen.
QString ReadOutHeadsCaption(const LayoutPreset& p) {
  const forms::Font& f = p.legendFont;
  const QFontMetricsF fm(vbFont(f.name, f.size, f.bold, f.italic, 96.0));
  constexpr double kTwipsPerPixel = 15;
  const double blank = fm.horizontalAdvance(QLatin1Char(' ')) * kTwipsPerPixel;
  QString out;
  for (const LayoutPreset::ColumnHead& h : p.readOutHeads) {
    const double end = p.readOutHeadsLeft + fm.horizontalAdvance(out) * kTwipsPerPixel;
    int n = static_cast<int>(std::lround((h.left - end) / blank));
    if (n < 1 && !out.isEmpty()) n = 1;
    if (n < 0) n = 0;
    out += QString(n, QLatin1Char(' ')) + QString::fromLatin1(h.word);
  }
  return out;
}

}  // namespace vm::app
