// Lines the NamedAccess rules must find (marked "flagged") and lines they must leave alone: the
// forms by which code once reached fields, columns and read-outs by their numbers, and code of
// the same look that reaches nothing by a number. Never compiled.
void Samples() {
  // This reaches a record slot by the literal 0; the same access through Slot(RxField::RxName)
  // further down is left alone.
  const QString name = rx.record[0]->toString();  // flagged
  if (!rx_.record[0] || !rx_.record[0]->isText()) return;  // flagged
  const QString type = v[2] ? v[2]->toString() : QString();  // flagged
  // Both the check number 4 and the subscript v[4] name a field by its position.
  check(4, DiameterRefusal(Number(*v[4]), type));  // flagged
  const Value surf = at(1);  // flagged
  // This reads a result column by number, whereas the same read through kVd is not flagged.
  g.medium = rs->valueAt(r, 0).toString();  // flagged
  // Adding a constant to a loop value still picks a fixed column, so k + 2 is flagged where
  // kFirstLine + k is not.
  const auto n = Number(rs->valueAt(r, static_cast<int>(k) + 2));  // flagged
  r.rowid = static_cast<qint64>(rs->value(0).number());  // flagged
  n[i] = FitValue(rows->value(i + 1));  // flagged
  const Value w = rs.value(engine::kLineCount + 1);  // flagged
  const QString& t = row[static_cast<size_t>(c - 1)];  // flagged
  pg.put(SurfaceCellText(c, t, row[1]));  // flagged
  pg.line(in.readouts[static_cast<size_t>(i + 6)]);  // flagged
  // Indexing a table of field names by a literal counts as reaching a field by number.
  refuse(QString(), app::kRxFields[0], name, reason);  // flagged
  held(rowName, app::kSurfaceColumns[1], value, SurfaceColumnRule(1));  // flagged
  const Value name = At(detail.rows[i], 0);  // flagged
  source[0] = QStringLiteral("?");  // flagged
  // Helper calls whose first argument is a column number are flagged like subscripts.
  x = ColumnX(11, left, width);  // flagged
  const QString cell = SurfaceCellText(4, t, type);  // flagged
  AlignedInk(pg.pr, 1, texts);  // flagged
  pg.at(AlignDecimal(pg.pr, tabs, 4, t));  // flagged
  // Casting a literal to an enumeration picks an enumerator by its number.
  const auto r = static_cast<ReadOut>(6);  // flagged
  LabelD(12).setCaption(text);  // flagged
  // Control arrays indexed by a literal, by call or by subscript, are flagged; the loop over the
  // array further down is not.
  Text1[0].setText(v);  // flagged
  Text1(3).setText(Text1[0].text());  // flagged
  in.typedScale = numberIn(Text1[k + 1].text());  // flagged
  if (static_cast<ScaleLabel>(Index) != static_cast<imaging::ScaleLabel>(0)) return;  // flagged
  GridDetail.column(3).setValue(v);  // flagged
  return row[2];  // flagged
  // For PlotData the column argument must be named, while the point argument may stay a number, as
  // 101 does further down.
  ts.PlotData.store(i, 11, row.minusTan);  // flagged
  const float la = state.trace.PlotData.get(p, 1);  // flagged
  w.state.trace.PlotData.at(p, c + 1) = 0;  // flagged
  DrawXYPlot(s, f, x, 10, QStringLiteral("H'"), data.get(c, 10), data.get(c, xCol));  // flagged
  ts->PlotData.get(PointIdx, 0);  // flagged
  ts.PlotData.store(p, 4, static_cast<float>(r.rayResult(r.curRay, p)));  // flagged
  const auto column = static_cast<optics::PlotColumn>(4);  // flagged
  p.YIndex = PlotColumn(k + 2);  // flagged
  // Ray codes passed as numbers, to result lookups or to trace ranges, are flagged.
  const double l = r.rayResult(2, 0);  // flagged
  const double y = r.y(9, s) - results().x(-2, 1);  // flagged
  const auto code = static_cast<RayCode>(9);  // flagged
  const auto column2 = static_cast<engine::RayColumn>(k + 1);  // flagged
  const engine::RayCode next = RayCode(CodeNumber(code) + 1);  // flagged
  // Subtracting kMinCode from a literal still fixes a ray by its number.
  h = r.endLocalZ.v[9] + r.rayX[6 - kMinCode][1];  // flagged
  if (w.ray[0] != row.value[k + 3]) return;  // flagged
  const std::optional<double> y1 = first.v[static_cast<size_t>(ray.col + 1)];  // flagged
  optics::TraceRx(state, 0, 13);  // flagged
  optics::TraceRxOn(state, *copy, optics::ReadTraceControls(state), 6, 6);  // flagged
  TraceRxWith(state_, controls_, 8, 8, engine::Sweep::HTanU, 0, 0, 0, point, k);  // flagged
  // The first argument of HTanUData is a ray code, so a literal 8 there is flagged while the
  // literal point 51 further down is not.
  ts.HTanUData.get(8, i);  // flagged
  ts.HTanUData.store(8, p, angle);  // flagged
  pair(4, 3, r.zoneStartU);  // flagged
  // This line is not flagged, because the + 1 is an offset into the text of the ordering clause,
  // not a field position.
  order.insert(order.indexOf(QLatin1Char(']')) + 1, QStringLiteral(" COLLATE NOCASE"));
  // From here on, fields and defaults are named by string literals; their counterparts further
  // down pass an RxField or DefaultsField value, or app::FieldName of one.
  const QString listed = f->DataListing.field(QStringLiteral("RxName")).toString();  // flagged
  DataListing.writeField(QStringLiteral("Object Dist"), dist);  // flagged
  const Value surfValue = form.DataDetail.field("Surf");  // flagged
  return rs.value(QStringLiteral("Surf")).toDouble() == surf;  // flagged
  const int mediumColumn = rs->fieldIndex(QLatin1String("Medium"));  // flagged
  defaults.setValue(QStringLiteral("LinkFilePath"), path);  // flagged
  form.TextUnits.bindTo(&form.DataListing, "Units");  // flagged
  DataGlass.holdField(QString("Medium"), v);  // flagged
  const Value shownField = DataListing.fieldIfPresent( "Red nm");  // flagged
  const Value link = app::DLookup(s, QStringLiteral("LinkFilePath"), QStringLiteral("Program Defaults"), QString(), QString());  // flagged
  const double rays = app::NzNum(ProgramDefault(st_, "ExtendedRays"));  // flagged

  // By name, by a loop index, or no position at all.
  const QString name2 = rx.record[Slot(RxField::RxName)]->toString();
  // Positions given by a loop index, a named slot or a named constant are not flagged, even with
  // arithmetic added.
  for (int pos = 0; pos < kRxRecordColumns; ++pos) out[pos] = Take(source, order[pos], RxColumnRule(pos));
  g.vd = Number(rs->valueAt(r, kVd));
  const auto m = Number(rs->valueAt(r, kFirstLine + static_cast<int>(k)));
  for (int i = 0; i < count; ++i) out.record[static_cast<size_t>(i)] = Stored(header->value(i));
  const QString& cellText = row[SurfaceField::Type];
  check(SurfaceField::Diameter, DiameterRefusal(number(SurfaceField::Diameter), type));
  // Arithmetic on a page coordinate reaches no field.
  pg.at(1.1f * pg.S);
  const QString& first = text.at(index);
  // Array sizes in declarations are not positions.
  float v[4][4];
  const Value* fields[12] = {&r.Surf, &r.Type};
  // The second arguments to value here are defaults, not columns.
  QMenu* menu = menus_.value(top, nullptr);
  const int count2 = counts.value(name, 0);
  const double x0 = rs->value(kRowid).number() * 0.5;
  GridDetail.column(GridDetail.col()).setValue(Value(0.0));
  const float h = TextHeight(label) + 2;
  for (SurfaceField c : kReportColumns) pg.at(x[c]);
  scaleLabel(ScaleLabel::Top).setText(v);
  // Building a control array from its bounds names no element of it.
  Text1(this, QStringLiteral("Text1"), 0, 5),
  for (int k = 0; k <= 5; ++k) Text1[k].setText(QString());
  if (static_cast<ScaleLabel>(Index) != ScaleLabel::Top) return;
  scaleLabel(label).Change.connect([this, label] { Text1_Change(static_cast<int16_t>(label)); });
  ts.PlotData.store(i, PlotColumn::PupilMinusTanU, row.minusTan);
  ts.PlotData.store(p, PlotColumn::MarginalL, static_cast<float>(r.rayResult(RayCode::Marginal, p)));
  const float la2 = state.trace.PlotData.get(101, PlotColumn::MarginalSpherical);
  for (int p = 1; p <= 101; ++p) w.state.trace.PlotData.at(p, c) = 0;
  // A get with literals on metadata is in the leave-alone set, so the column rule is tied to
  // PlotData.
  const float h2 = data.get(c + 1, PlotColumn::PupilH) + metadata.get(1, 2);
  optics::PlotColumn YIndex{};
  const std::pair<PlotColumn, float> point[] = {{PlotColumn::X, 1.5f}};
  const double l2 = r.rayResult(RayCode::Marginal, 0) + r.y(RayCode::ObliqueTop, s) + r.endLocalZ[RayCode::Chief] * 2;
  optics::TraceRx(state, RayCode::Paraxial, RayCode::ChiefBlue);
  optics::TraceRx(s, RayCode::PupilScan, RayCode::PupilScan, engine::Sweep::HTanU, 0, 0, 0, point, p);
  TraceRxOn(state, *copy, controls, RayCode::FocalLength, RayCode::FocalLength);
  // The point 51 may stay a number; only the ray code has to be named.
  ts.HTanUData.store(RayCode::PupilScan, 51, 0.0);
  const double slope = ts.HTanUData.get(RayCode::PupilScan, k + 1);
  row.value[column.column] = points[column.code][static_cast<size_t>(s)];
  for (size_t k = first; k < first + count; ++k) w.ray.v[k] = row.value.v[k];
  // Pixel offsets on a point are plain arithmetic.
  const QPointF p2(a.x() + 1, a.y() - 2);
  pair(RayCode::Zonal, r.zoneStartU);
  const RayCode top = static_cast<RayCode>(CodeNumber(code) - offset);
  const QString listed2 = f->DataListing.field(RxField::RxName).toString();
  DataListing.writeField(RxField::ObjectDist, dist);
  box->loadBoundValue(form.DataListing.fieldIfPresent(box->dataField()));
  const Value declared = info->value(kInfoType);
  form.TextUnits.bindTo(&form.DataListing, RxField::Units);
  // A string literal used as shown text, not as a field name, is not flagged.
  box.setText(QStringLiteral("Units"));
  const QString unitsName = app::FieldName(RxField::Units);
  const auto defaultsField = [&](DefaultsField f) { return defaults->value(f); };
  const Value link2 = app::DLookup(s, app::FieldName(DefaultsField::LinkFilePath), QStringLiteral("Program Defaults"), QString(), QString());
  const double rays2 = app::NzNum(ProgramDefault(st_, app::FieldName(DefaultsField::ExtendedRays)));
}
