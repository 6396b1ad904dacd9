#pragma once

#include <QIODevice>

namespace importer {

// A file the helper was handed by the program, read with pread: helpers that make
// pages of one PDF side by side share the descriptor, and with it any file offset.
// The device neither opens nor closes the descriptor.
class DescriptorDevice final : public QIODevice {
    Q_OBJECT

public:
    explicit DescriptorDevice(int fd);

    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    int fd_;
    qint64 size_ = 0;
};

} // namespace importer
