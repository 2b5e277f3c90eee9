#include "ui/application.h"

#include <QApplication>

#include "common/prompter.h"

namespace kairon {

void PrepareApplication(QApplication& app) {
  Q_UNUSED(app);
  // The name only, no display name: Qt appends a display name to every window
  // title, and each window carries exactly its own caption.
  QApplication::setApplicationName(kAppTitle);
}

}  // namespace kairon
