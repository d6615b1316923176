# The Qt and standard headers nearly every file of a kind includes, for the
# precompiled headers the libraries (ventolo/CMakeLists.txt) and the tests
# (testsupport/CMakeLists.txt) share. A precompiled header fits a file only
# where its options and every macro it saw are the same, so each kind has one.
set(VENTOLO_PCH_KERN <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QSettings> <QString> <QStringList>
  <QTimer> <QVector> <algorithm> <cstdint> <functional> <memory> <optional> <string> <vector>)
set(VENTOLO_PCH_FENSTER <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QLabel> <QLineEdit> <QMdiArea> <QMdiSubWindow> <QMenu> <QMenuBar> <QProgressBar> <QPushButton>
  <QRadioButton> <QTabWidget> <QTableWidget> <QToolBar> <QVBoxLayout>)
set(VENTOLO_PCH_TESTS <gtest/gtest.h> <QTemporaryDir> ${VENTOLO_PCH_KERN} ${VENTOLO_PCH_FENSTER})
