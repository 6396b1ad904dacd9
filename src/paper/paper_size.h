#pragma once

#include <QPageSize>
#include <QString>

// The two papers a book is made on, A4 and Letter, and which of them the system uses.
namespace paper {

// The paper a name gives: "a4" or "letter", letter case ignored. False for any other.
bool paperNamed(const QString& name, QPageSize::PageSizeId& paper);

// The system's paper, looked for where the paper library looks: $PAPERSIZE, then the
// file $PAPERCONF names (else /etc/papersize); a name there that is neither A4 nor
// Letter is passed over. Then the paper of the user's locale (LC_PAPER), Letter when
// that is the US letter size; A4 when nothing says.
QPageSize::PageSizeId systemPaper();

} // namespace paper
