# Most of the time a source takes to compile goes into parsing the headers of Qt, of
# GoogleTest and of the standard library. With QUELM_PRECOMPILED_HEADERS each target,
# or one shared carrier for the test suites, parses them once into a precompiled header
# that its sources then load.
option(QUELM_PRECOMPILED_HEADERS "Parse the heaviest headers once per target" ON)

set(QUELM_STD_HEADERS
    <algorithm> <array> <chrono> <cstdint> <filesystem> <functional> <map> <memory>
    <optional> <string> <string_view> <vector>)
set(QUELM_QT_HEADERS
    ${QUELM_STD_HEADERS}
    <QByteArray> <QColor> <QFont> <QImage> <QObject> <QPainter> <QPen> <QString>
    <QStringList> <QTimer>)
set(QUELM_WIDGETS_HEADERS
    ${QUELM_QT_HEADERS}
    <QApplication> <QDialog> <QKeyEvent> <QLabel> <QLineEdit> <QMessageBox> <QMouseEvent>
    <QPushButton> <QWidget>)
set(QUELM_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

# quelm_precompile_headers(TARGET HEADERS...): TARGET's sources load HEADERS precompiled.
function(quelm_precompile_headers target)
    if(QUELM_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# quelm_reuse_headers(TARGET CARRIER): TARGET's sources load CARRIER's precompiled header.
# Both must be compiled alike: the same options, and the carrier's macros defined alike.
function(quelm_reuse_headers target carrier)
    if(QUELM_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} REUSE_FROM ${carrier})
    endif()
endfunction()
