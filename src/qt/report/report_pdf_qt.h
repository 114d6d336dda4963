#pragma once
// The Test Report written straight to a PDF file, for those without a printer
// and for quelm-cli: the same page the printer gets.

#include "core/common/status.h"
#include "core/report/report_layout.h"

#include <QByteArray>

#include <filesystem>

namespace quelm {

enum class ReportPaper { A4, Letter };

// The paper of the user's locale where the system tells it, else A4.
ReportPaper localeReportPaper();

// The one-page PDF document.
QByteArray reportPdf(const Recording& recording, const ReportChoices& choices, ReportPaper paper);

// Writes the document as the file's whole new contents: a file that cannot be
// written gives a failure with the reason, and leaves any old file as it was.
Status writeReportPdf(const std::filesystem::path& path, const Recording& recording,
                      const ReportChoices& choices, ReportPaper paper);

} // namespace quelm
