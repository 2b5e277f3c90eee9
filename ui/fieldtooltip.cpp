/*
 * Keeps a widget's tooltip as two lines, content then note, each held in its own dynamic property,
 * and rebuilds the tooltip from both whenever one changes, leaving out empty lines.
 */
#include "ui/fieldtooltip.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace kairon {

namespace {

const char* PropertyOf(ToolTipLine line) {
  return line == ToolTipLine::Content ? "kaironToolTipContent" : "kaironToolTipNote";
}

}  // namespace

void SetToolTipLine(QWidget* field, ToolTipLine line, const QString& text) {
  field->setProperty(PropertyOf(line), text);
  QStringList lines;
  for (ToolTipLine l : {ToolTipLine::Content, ToolTipLine::Note}) {
    const QString part = field->property(PropertyOf(l)).toString();
    if (!part.isEmpty()) lines << part;
  }
  field->setToolTip(lines.join(QLatin1Char('\n')));
}

}  // namespace kairon
