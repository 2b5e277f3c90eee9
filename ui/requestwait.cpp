#include "ui/requestwait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace kairon {

namespace {

QString ByteText(qint64 done, qint64 total) {
  const QLocale locale;
  if (total > 0) return QStringLiteral("%1 von %2 Bytes").arg(locale.toString(done), locale.toString(total));
  return QStringLiteral("%1 Bytes").arg(locale.toString(done));
}

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

}  // namespace

TRequestWait::TRequestWait(QWidget* window) : window_(window) {}

TRequestWait::~TRequestWait() {
  QCoreApplication::instance()->removeEventFilter(this);
}

void TRequestWait::beginWait() {
  ++cursorDepth_;
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void TRequestWait::endWait() {
  if (cursorDepth_ == 0) return;
  --cursorDepth_;
  QApplication::restoreOverrideCursor();
}

void TRequestWait::processEvents() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TRequestWait::waitForRequest(RequestProgress& progress) {
  if (progress.finished()) return;
  progress_ = &progress;
  clock_.start();
  // Input aimed at the window is dropped from the first moment, before the
  // dialog is there to block it.
  QCoreApplication::instance()->installEventFilter(this);

  QEventLoop loop;
  // The worker is asked, not told: it never touches an object of this thread.
  QTimer poll;
  poll.setInterval(kPollMs);
  connect(&poll, &QTimer::timeout, &loop, [&loop, &progress] {
    if (progress.finished()) loop.quit();
  });
  poll.start();
  QTimer showTimer;
  showTimer.setSingleShot(true);
  connect(&showTimer, &QTimer::timeout, this, &TRequestWait::showDialog);
  showTimer.start(kDialogDelayMs);
  QTimer tick;
  connect(&tick, &QTimer::timeout, this, &TRequestWait::updateDialog);
  tick.start(250);

  if (!progress.finished()) loop.exec();

  poll.stop();
  if (!progress.finished()) {
    // The loop was ended from outside (the application quits): the request
    // is not left running.
    progress.cancel();
    progress.waitFinished();
  }
  showTimer.stop();
  tick.stop();
  if (dialog_) {
    dialog_->hide();
    delete dialog_.data();
    // The keyboard goes back to the window, also where no window manager does it.
    if (window_ && window_->isVisible()) window_->activateWindow();
  }
  QCoreApplication::instance()->removeEventFilter(this);
  progress_ = nullptr;
}

bool TRequestWait::cancelForClose() {
  if (!progress_) return false;
  progress_->cancel();
  pendingClose_ = true;
  return true;
}

bool TRequestWait::takePendingClose() {
  const bool pending = pendingClose_;
  pendingClose_ = false;
  return pending;
}

QString TRequestWait::statusText() const {
  if (!progress_) return QString();
  const qint64 seconds = clock_.elapsed() / 1000;
  QString text = progress_->activity() + QLatin1Char('\n') +
                 (seconds == 1 ? QStringLiteral("Bisher gewartet: 1 Sekunde")
                               : QStringLiteral("Bisher gewartet: %1 Sekunden").arg(seconds));
  const RequestProgress::Bytes bytes = progress_->bytes();
  switch (progress_->shown()) {
    case RequestProgress::Shown::Sent:
      text += QStringLiteral("\nGesendet: ") + ByteText(bytes.sent, bytes.sendTotal);
      break;
    case RequestProgress::Shown::Received:
      text += QStringLiteral("\nEmpfangen: ") + ByteText(bytes.received, bytes.receiveTotal);
      break;
    case RequestProgress::Shown::Nothing:
      break;
  }
  return text;
}

void TRequestWait::showDialog() {
  if (!progress_ || dialog_) return;
  auto* dialog = new QProgressDialog(window_);
  dialog->setObjectName(QStringLiteral("dlgRequestWait"));
  dialog->setWindowTitle(kAppTitle);
  dialog->setAccessibleName(kAppTitle);
  // The dialog blocks the window through the input filter, not through Qt's
  // modality: Qt drops the window system's close request to a window blocked
  // by a modal dialog, and that request must reach the window to cancel.
  dialog->setWindowModality(Qt::NonModal);
  dialog->setAutoReset(false);
  dialog->setAutoClose(false);
  dialog->setMinimumDuration(0);
  dialog->setRange(0, 0);
  dialog->setMinimumWidth(380);
  dialog->setCancelButtonText(QStringLiteral("Abbrechen"));
  if (auto* cancel = dialog->findChild<QPushButton*>()) {
    cancel->setObjectName(QStringLiteral("btnRequestCancel"));
    cancel->setAccessibleName(QStringLiteral("Abbrechen"));
  }
  // The button, Escape and the dialog's own close button all cancel.
  connect(dialog, &QProgressDialog::canceled, this, [this] {
    if (progress_) progress_->cancel();
  });
  connect(dialog, &QDialog::rejected, this, [this] {
    if (progress_) progress_->cancel();
  });
  dialog_ = dialog;
  updateDialog();
  dialog->show();
}

void TRequestWait::updateDialog() {
  if (!dialog_ || !progress_) return;
  dialog_->setLabelText(statusText());
  if (progress_->cancelRequested())
    if (auto* cancel = dialog_->findChild<QPushButton*>()) cancel->setEnabled(false);
}

bool TRequestWait::belongsToDialog(QObject* object) const {
  if (!dialog_) return false;
  if (object->isWidgetType()) return static_cast<QWidget*>(object)->window() == dialog_;
  if (object->isWindowType()) return object == dialog_->windowHandle();
  return false;
}

bool TRequestWait::eventFilter(QObject* watched, QEvent* event) {
  if (progress_ && IsInput(event->type()) && !belongsToDialog(watched)) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace kairon
