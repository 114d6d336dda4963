#pragma once
// A question with only Yes and No, for questions whose No throws something away: only
// a click answers it (see answer_required_box.h). A close the program itself asks for
// ends it as No.

#include "widgets/common/answer_required_box.h"

namespace quelm {

class CYesNoBox : public CAnswerRequiredBox {
    Q_OBJECT
public:
    CYesNoBox(QWidget* parent, const QString& caption, const QString& question);

    // Asks modally; true on Yes.
    static bool ask(QWidget* parent, const QString& caption, const QString& question);
};

} // namespace quelm
