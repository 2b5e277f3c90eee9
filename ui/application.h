#pragma once

class QApplication;

namespace kairon {

// Settings of the application object that every window depends on: the
// application name and Qt's own texts. Called once, right after the
// application object is made.
void PrepareApplication(QApplication& app);

}  // namespace kairon
