#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>

namespace tamberlo {

// A set of icons of one fixed size, addressed by 0-based index. Pictures are
// scaled into the icon size (aspect kept) and laid on white. Every add takes
// a new index, but identical bytes share one icon's pixels, so a list that
// gives each of its many rows the same picture holds it once.
class ImageList {
public:
    explicit ImageList(QSize iconSize) : iconSize_(iconSize) {}

    // Adds a picture from file contents and returns its index. Empty or
    // undecodable bytes still take an index and draw as a blank icon.
    int add(const QByteArray& bytes);
    int count() const { return int(images_.size()); }
    QSize iconSize() const { return iconSize_; }
    // The icon at index; a null image for an index out of range.
    QImage image(int index) const;
    // Whether the picture at index was decoded (false for blank icons).
    bool hasPicture(int index) const;
    // How many different icons the set holds pixels for.
    int distinctPictureCount() const { return int(byBytes_.size()); }

private:
    QSize iconSize_;
    QList<QImage> images_;
    QList<bool> decoded_;
    // Index of the first icon made from these bytes; the last bytes added are
    // checked first by identity, which spares hashing them row after row.
    QHash<QByteArray, int> byBytes_;
    QByteArray lastBytes_;
    int lastIndex_ = -1;
};

} // namespace tamberlo
