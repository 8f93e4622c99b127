// The console tests need a QCoreApplication (collator, standard paths, application path)
// and must never see the real user's configuration.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <memory>

namespace {

class CoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    QStandardPaths::setTestModeEnabled(true);
    if (!QCoreApplication::instance()) app_ = std::make_unique<QCoreApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "platform_core";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QCoreApplication> app_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new CoreEnvironment);

}  // namespace
