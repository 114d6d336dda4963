#pragma once
// Command ids of the menu, the tool bar and the accelerators. They are the
// program's resource ids, so they never change from one version to the next.

namespace quelm {

using CommandId = int;

namespace cmd {

// File
inline constexpr CommandId kSave = 32814;
inline constexpr CommandId kOpen = 32827;
inline constexpr CommandId kPrint = 57607;
inline constexpr CommandId kExit = 57665;
// Added beside them: the recording as CSV or JSON.
inline constexpr CommandId kExport = 32905;

// RealTime
inline constexpr CommandId kRun = 32771;
inline constexpr CommandId kStop = 32772;
inline constexpr CommandId kUndoZoom = 32811;
// Added beside the meter's own commands: the duct traverse window.
inline constexpr CommandId kDuctTraverse = 32900;
// The live graph's Y axis fitted to its curves, and its statistics window.
inline constexpr CommandId kFitYAxis = 32901;
inline constexpr CommandId kStatistics = 32902;

// COM Port: four fixed ports with consecutive ids, then the dialog for the others.
inline constexpr CommandId kCom1 = 32783;
inline constexpr CommandId kCom2 = 32784;
inline constexpr CommandId kCom3 = 32785;
inline constexpr CommandId kCom4 = 32786;
inline constexpr CommandId kOtherCom = 32817;
// Added beside them: the submenu of the serial devices the machine has.
inline constexpr CommandId kSerialDevices = 32906;

// Help
inline constexpr CommandId kAbout = 57664;
inline constexpr CommandId kHelpContents = 32779;

// Reached only through the accelerator keys.
inline constexpr CommandId kNewDocument = 57600;
inline constexpr CommandId kFrameworkOpen = 57601;
inline constexpr CommandId kFrameworkSave = 57603;
inline constexpr CommandId kEditCopy = 57634;
inline constexpr CommandId kEditCut = 57635;
inline constexpr CommandId kEditPaste = 57637;
inline constexpr CommandId kEditUndo = 57643;
inline constexpr CommandId kNextPane = 57680;
inline constexpr CommandId kPreviousPane = 57681;

// The "Graph" window's tool bar.
inline constexpr CommandId kLoggerLoad = 32791;
inline constexpr CommandId kLoggerPrint = 32833;
inline constexpr CommandId kLoggerUndoZoom = 32792;
inline constexpr CommandId kLoggerAirT = 32820;
inline constexpr CommandId kLoggerIrT = 32821;
inline constexpr CommandId kLoggerAirV = 32822;
inline constexpr CommandId kLoggerFlow = 32834;
inline constexpr CommandId kLoggerCombine = 32823;
inline constexpr CommandId kLoggerYAxis = 32824;
// Added after the "Graph" window's own buttons.
inline constexpr CommandId kLoggerFitYAxis = 32903;
inline constexpr CommandId kLoggerStatistics = 32904;

// The fixed port command of port n (1 to 4).
constexpr CommandId fixedPortCommand(int port) {
    return kCom1 + port - 1;
}

} // namespace cmd
} // namespace quelm
