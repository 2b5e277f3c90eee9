/*
 * Builds the "incomplete" line for an entry from its upload gaps. A missing time comes first, then
 * the missing fields joined by commas in form order, and a semicolon joins the two parts.
 */
#include "workspace/uploadready.h"

#include <QStringList>
#include <array>
#include <utility>

namespace kairon {

const QString kLockedEntryText = QStringLiteral("Gesperrt: wird nicht übertragen");

QString IncompleteText(UploadGaps gaps) {
  // The fields in the order of the form, named as its labels name them.
  static const std::array<std::pair<UploadGap, QString>, 5> kFields{{
      {gapProject, QStringLiteral("Mandat/Mandant")},
      {gapFile, QStringLiteral("Akte")},
      {gapPracticeGroup, QStringLiteral("Practice Group")},
      {gapActivity, QStringLiteral("Aktivität")},
      {gapDescription, QStringLiteral("Tätigkeit")},
  }};
  QStringList missing;
  for (const auto& [gap, name] : kFields)
    if (gaps & gap) missing << name;
  QStringList parts;
  if (gaps & gapTime) parts << QStringLiteral("keine Zeit erfasst");
  // One missing field takes "fehlt", and two or more take "fehlen".
  if (!missing.isEmpty())
    parts << missing.join(QStringLiteral(", ")) +
                 (missing.size() == 1 ? QStringLiteral(" fehlt") : QStringLiteral(" fehlen"));
  // Only gapTime and the five field gaps are read here, so any other bit set on its own gives an
  // empty text.
  if (parts.isEmpty()) return {};
  return QStringLiteral("Unvollständig: ") + parts.join(QStringLiteral("; "));
}

}  // namespace kairon
