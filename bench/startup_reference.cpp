// The references for the start-up benchmark: a minimal Qt Widgets program showing one window,
// empty ("empty"), with one line of text ("label"), or with an entry box above a line of text
// ("entry", the fair floor: it starts the font system and an input control as the program does).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const char* kind = argc > 1 ? argv[1] : "entry";
  QWidget window;
  if (std::strcmp(kind, "label") == 0) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Numoria")));
  } else if (std::strcmp(kind, "entry") == 0) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLineEdit);
    layout->addWidget(new QLabel(QStringLiteral("Numoria")));
  }
  window.show();
  return app.exec();
}
