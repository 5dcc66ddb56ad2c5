#pragma once

#include <QObject>
#include <memory>

namespace tamberlo {

// Tells, on the owner's thread, when the standard input of the process has
// ended: its writer closed it or went away. What arrives before that is read
// and dropped.
class StandardInputWatch : public QObject {
    Q_OBJECT
public:
    explicit StandardInputWatch(QObject* parent = nullptr);
    ~StandardInputWatch() override;

signals:
    void ended();

private:
    struct Reader;
    std::unique_ptr<Reader> reader_;
};

} // namespace tamberlo
