#pragma once

#include <QString>

class QWidget;

namespace kairon {

// The save dialog of the list's export: starts at proposedPath (folder and
// file name), offers CSV files, and adds ".csv" to a name without a suffix.
// The chosen path, or an empty text when the user cancels.
QString AskExportPath(QWidget* parent, const QString& proposedPath);

}  // namespace kairon
