#pragma once
// Lengths. Everything in a report is kept in points (1/72 inch), the unit of
// the PDF page. Listings are designed in screen-pixel-like units of 1/96
// inch: an A4 portrait page with 10 mm side margins is 718 of them wide, a
// landscape one 1046 (328 more). Technical sheets are designed in
// millimetres and inches.

namespace report {

constexpr double Px(double units) { return units * 72.0 / 96.0; }
constexpr double Mm(double mm) { return mm * 72.0 / 25.4; }
constexpr double Inch(double inches) { return inches * 72.0; }

// Paper sizes as portrait width and height.
constexpr double kA4Width = Mm(210);
constexpr double kA4Height = Mm(297);

}  // namespace report
