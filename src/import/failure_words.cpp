/*
 * Words come from the message catalogue, chosen by the reason a helper reported or by the signal
 * that ended it; from the helper only numbers are filled in.
 */
#include "failure_words.h"

#include "messages/messages.h"

#include <csignal>

namespace importer {

using protocol::Reason;

QString failureText(const protocol::Message& m)
{
    // Pages count from 0 in a message but from 1 in the text, so page 0 reads as 1; widening
    // before the addition keeps the largest 32-bit number from wrapping to 0.
    const QString number = QString::number(qulonglong(m.page) + 1);
    switch (m.reason) {
    case Reason::NotAPicture: return msg::text(msg::kNotAPicture);
    case Reason::Damaged: return msg::text(msg::kDamaged);
    case Reason::TooLarge: return msg::text(msg::kTooLarge).arg(QString::number(m.width), QString::number(m.height));
    case Reason::NotASvg: return msg::text(msg::kNotASvg);
    case Reason::SvgHasNoSize: return msg::text(msg::kSvgHasNoSize);
    case Reason::NotAPdf: return msg::text(msg::kNotAPdf);
    case Reason::PdfLocked: return msg::text(msg::kPdfLocked);
    case Reason::PdfHasNoPages: return msg::text(msg::kPdfHasNoPages);
    case Reason::PdfPageUnreadable: return msg::text(msg::kPdfPageUnreadable).arg(number);
    case Reason::PdfPageHasNoSize: return msg::text(msg::kPdfPageHasNoSize).arg(number);
    case Reason::PdfPageNotDrawn: return msg::text(msg::kPdfPageNotDrawn).arg(number);
    case Reason::OutOfMemory: return msg::text(msg::kOutOfMemory);
    case Reason::Refused: return msg::text(msg::kBrokeARule);
    case Reason::Failed: break;
    }
    // Also reached by a reason value that no case names.
    return msg::text(msg::kFailed);
}

QString endingText(const HelperProcess::Ending& ending)
{
    if (ending.signal == SIGSYS)
        return msg::text(msg::kBrokeARule);
    if (ending.signal == SIGXCPU)
        return msg::text(msg::kTookTooLong);
    // Also covers SIGKILL, which the hard CPU limit sends two seconds after the soft one's
    // SIGXCPU.
    return msg::text(msg::kCrashed);
}

} // namespace importer
