/*
 * Writes a response plot or a cascade schematic as an SVG document, each shape turned into markup
 * by a small function of its own. The viewBox makes one user unit one unscaled pixel, so shapes
 * keep their pixel coordinates and the scale changes only the outer width and height. SVG paints
 * later elements over earlier ones, so the order of the loops is the stacking order, with the
 * texts on top.
 */
#include "cli/plot_svg.h"

#include <array>
#include <cstdio>

#include "cli/part_list.h"
#include "console/screen_model.h"
#include "graphics/palette.h"

namespace kelvanor {
namespace {

constexpr int kWidth = kGraphicsWidth;
constexpr int kHeight = kGraphicsHeight;
// Where a monospaced glyph's baseline sits in a 16-pixel cell, and the size
// at which its advance is close to 8 pixels before it is fitted exactly.
constexpr int kBaseline = 12;
constexpr const char* kFontSize = "13.3";

std::string Colour(std::uint8_t index) {
  // A hash, six digits and the terminating null fill these eight bytes exactly.
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%06X",
                static_cast<unsigned>(kVgaPalette[index % 16]));
  return text.data();
}

std::string Number(int value) { return std::to_string(value); }

// A pixel's centre, where a one-pixel stroke covers exactly that pixel.
std::string Centre(int pixel) { return Number(pixel) + ".5"; }

// Quotes pass unchanged, so the result suits element content, where both callers put it, but not
// an attribute value. Going byte by byte does not harm UTF-8, whose multi-byte characters contain
// no ASCII bytes.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string BoxElement(const PlotBox& box) {
  // A plain difference, because the outline runs between pixel centres: from 10 to 20 the
  // rectangle starts at 10.5, is 10 wide and ends at 20.5, the centre of pixel 20.
  const int width = box.bottomRight.x - box.topLeft.x;
  const int height = box.bottomRight.y - box.topLeft.y;
  return "<rect x=\"" + Centre(box.topLeft.x) + "\" y=\"" +
         Centre(box.topLeft.y) + "\" width=\"" + Number(width) +
         "\" height=\"" + Number(height) + "\" fill=\"" + Colour(box.fill) +
         "\" stroke=\"" + Colour(box.outline) + "\"/>\n";
}

// The square caps add half a pixel at each end, so a horizontal line from 10 to 20 covers both end
// pixels whole.
std::string LineElement(const PlotLine& line) {
  return "<line x1=\"" + Centre(line.from.x) + "\" y1=\"" +
         Centre(line.from.y) + "\" x2=\"" + Centre(line.to.x) + "\" y2=\"" +
         Centre(line.to.y) + "\" stroke=\"" + Colour(line.colour) +
         "\" stroke-linecap=\"square\"/>\n";
}

std::string CurveElements(const PlotCurve& curve) {
  std::string elements;
  // Each piece becomes a polyline of its own, so that no stroke bridges the gap between two
  // pieces; the title is repeated because it belongs to one element.
  for (const std::vector<PlotPoint>& piece : curve.pieces) {
    elements += "<polyline fill=\"none\" stroke=\"" + Colour(curve.colour) +
                "\" points=\"";
    for (std::size_t i = 0; i < piece.size(); ++i) {
      elements +=
          (i ? " " : "") + Centre(piece[i].x) + "," + Centre(piece[i].y);
    }
    elements += "\"><title>" + Escaped(curve.name) + "</title></polyline>\n";
  }
  return elements;
}

std::string TextElements(const PlotText& text) {
  // Rows and columns count from 1: with cells of 8 by 16, column 3 of row 2 starts at (16, 16).
  const int x = (text.column - 1) * kCellWidth;
  const int y = (text.row - 1) * kCellHeight;
  // Counted before the conversion to UTF-8, while one byte is still one cell; afterwards an "Ω"
  // would count twice.
  const int width = static_cast<int>(text.text.size()) * kCellWidth;
  // The black rectangle hides the lines under the text's cells, and textLength fits the glyphs to
  // the same width whatever font the viewer picks.
  return "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" +
         Number(width) + "\" height=\"" + Number(kCellHeight) +
         "\" fill=\"#000000\"/>\n<text x=\"" + Number(x) + "\" y=\"" +
         Number(y + kBaseline) + "\" textLength=\"" + Number(width) +
         "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" + Colour(text.colour) +
         "\">" + Escaped(Cp437ToUtf8(text.text)) + "</text>\n";
}

// Preserved white space keeps leading and repeated spaces, which take up cells in the texts.
std::string SvgStart(int width, int height, int scale) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         Number(width * scale) + "\" height=\"" + Number(height * scale) +
         "\" viewBox=\"0 0 " + Number(width) + " " + Number(height) +
         "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"" +
         kFontSize +
         "\" xml:space=\"preserve\">\n"
         "<rect width=\"" +
         Number(width) + "\" height=\"" + Number(height) +
         "\" fill=\"#000000\"/>\n";
}

}  // namespace

std::string ResponseSvg(const ResponsePlot& plot, int scale) {
  std::string svg = SvgStart(kWidth, kHeight, scale);
  for (const PlotBox& box : plot.boxes) svg += BoxElement(box);
  for (const PlotLine& line : plot.lines) svg += LineElement(line);
  for (const PlotCurve& curve : plot.curves) svg += CurveElements(curve);
  for (const PlotText& text : plot.texts) svg += TextElements(text);
  return svg + "</svg>\n";
}

std::string CascadeSchematicSvg(const CascadeSchematic& schematic, int scale) {
  std::string svg = SvgStart(schematic.width, schematic.height, scale);
  for (const PlotLine& line : schematic.lines) svg += LineElement(line);
  for (const PlotText& text : schematic.texts) svg += TextElements(text);
  return svg + "</svg>\n";
}

}  // namespace kelvanor
