#pragma once
// "About Quelm": the program's icon, name and version.

#include <QDialog>

namespace quelm {

class CAboutBox : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kVersionText = "Quelm Version 2.3";
    static constexpr const char* kSecondLine = "Companion of the Quelm thermo-anemometer";

    explicit CAboutBox(QWidget* parent);
};

} // namespace quelm
