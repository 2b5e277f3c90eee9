#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include "common/prompter.h"

class QWidget;

namespace kairon {

// The wait for a server request in the window: the hourglass, and a local
// event loop while the request runs on its worker thread, so the window keeps
// painting. Nothing of the window can be used meanwhile: input aimed at it is
// dropped, not kept for later. After half a second a progress dialog appears
// over the window (modal to it through that input filter) with what is
// happening, the seconds waited, the bytes where they are known, and
// "Abbrechen", which cancels the request.
class TRequestWait : public QObject, public IBusyIndicator {
  Q_OBJECT
 public:
  static constexpr int kDialogDelayMs = 500;
  // How often the wait looks whether the request has finished.
  static constexpr int kPollMs = 10;

  explicit TRequestWait(QWidget* window);
  ~TRequestWait() override;

  void beginWait() override;
  void endWait() override;
  // Paint and timers only: input that queued up is not delivered here.
  void processEvents() override;
  void waitForRequest(RequestProgress& progress) override;

  // True while a request runs.
  bool waiting() const { return progress_ != nullptr; }
  // A request to close the window while a request runs: the request is
  // cancelled and the close is kept for when the command has ended. False,
  // and nothing done, when no request runs.
  bool cancelForClose();
  // Whether a close was kept; forgets it.
  bool takePendingClose();

  // The dialog while it is shown, else null.
  QProgressDialog* dialog() const { return dialog_; }
  // The dialog's text at this moment: activity, seconds waited, bytes.
  QString statusText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showDialog();
  void updateDialog();
  bool belongsToDialog(QObject* object) const;

  QPointer<QWidget> window_;
  RequestProgress* progress_ = nullptr;
  QPointer<QProgressDialog> dialog_;
  QElapsedTimer clock_;
  int cursorDepth_ = 0;
  bool pendingClose_ = false;
};

}  // namespace kairon
