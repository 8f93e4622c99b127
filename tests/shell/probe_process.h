// Runs a probe program (instance_probe unless named) as a second process and reads what it
// prints, line by line.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <memory>

namespace testing_support {

class ProbeProcess {
 public:
#ifdef NUMORIA_INSTANCE_PROBE
  explicit ProbeProcess(const QStringList& args, const QProcessEnvironment& env = {})
      : ProbeProcess(QStringLiteral(NUMORIA_INSTANCE_PROBE), args, env) {}
#endif
  ProbeProcess(const QString& program, const QStringList& args,
               const QProcessEnvironment& env = {}) {
    process_ = std::make_unique<QProcess>();
    if (!env.isEmpty()) process_->setProcessEnvironment(env);
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->start(program, args);
    process_->waitForStarted(10000);
  }
  ~ProbeProcess() {
    // Ended in order where it can be, so it leaves no socket behind.
    if (process_->state() != QProcess::NotRunning) {
      process_->closeWriteChannel();
      if (!process_->waitForFinished(3000)) process_->kill();
      process_->waitForFinished(10000);
    }
  }

  // The next line it prints, or "<none>" when it printed nothing within the time.
  QByteArray nextLine(int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!process_->canReadLine()) {
      if (deadline.hasExpired() || !process_->waitForReadyRead(int(deadline.remainingTime())))
        if (!process_->canReadLine()) return "<none>";
    }
    return process_->readLine().trimmed();
  }
  // Closing stdin asks a holder to end in order.
  int endAndWait() {
    process_->closeWriteChannel();
    return waitForExit();
  }
  int waitForExit(int timeoutMs = 10000) {
    if (!process_->waitForFinished(timeoutMs)) return -1000;
    return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
  }
  QProcess& process() {
    return *process_;
  }
  qint64 pid() const {
    return process_->processId();
  }

 private:
  std::unique_ptr<QProcess> process_;
};

}  // namespace testing_support
