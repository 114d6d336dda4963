#pragma once
// The Test Report written straight to a PDF file, for those without a printer
// and for quelm-cli: the same page the printer gets.

#include "common/status.h"
#include "report/report_inputs.h"

#include <QString>

#include <cstdint>

namespace quelm {

enum class ReportPaper { A4, Letter };

// The paper of the user's locale where the system tells it, else A4.
ReportPaper localeReportPaper();

// Writes one page; a file that cannot be written gives a failure with the
// reason.
Status writeReportPdf(const QString& path, const ReportInputs& inputs, std::int64_t printedAt,
                      ReportPaper paper);

} // namespace quelm
