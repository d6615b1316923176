#pragma once

class QPainter;
class QPrinter;

namespace plotctl {

class DiagrammAnsicht;

// Draws the chart as vectors into [left, top, width, height] millimetres of the painter's device;
// the painter's state comes back as it was. False for an inactive painter or an empty area.
bool druckeDiagramm(DiagrammAnsicht& ansicht, QPainter* painter, double left, double top, double width,
                    double height);
// The same on a printer nobody paints on yet, as one page.
bool druckeDiagramm(DiagrammAnsicht& ansicht, QPrinter* drucker, double left, double top, double width,
                    double height);

} // namespace plotctl
