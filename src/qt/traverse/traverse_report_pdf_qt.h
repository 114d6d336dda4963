#pragma once
// The Traverse Report as a one-page PDF, for the window's PDF button and quelm-cli.

#include "core/common/status.h"
#include "core/traverse/traverse_job.h"
#include "qt/report/report_pdf_qt.h"

#include <QByteArray>
#include <QString>

#include <filesystem>

namespace quelm {

QByteArray traverseReportPdf(const TraverseJob& job, ReportPaper paper, const QString& printedAt);

// Written whole or not at all; the old file stays when it cannot be.
Status writeTraverseReportPdf(const std::filesystem::path& path, const TraverseJob& job,
                              ReportPaper paper);

} // namespace quelm
