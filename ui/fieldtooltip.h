#pragma once

#include <QString>

class QWidget;

namespace kairon {

// A field's tooltip is made of lines that different owners set: what the field
// holds (a chooser's chosen entry in full) and a note on the form (read-only
// while showing). Each owner sets its own line; the tooltip shows the lines
// that are not empty, in this order.
enum class ToolTipLine { Content, Note };

void SetToolTipLine(QWidget* field, ToolTipLine line, const QString& text);

}  // namespace kairon
