#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

namespace pv {

// Names the language of a text with libexttextcat's n-gram fingerprints, choosing only among the
// languages it was made with: a guesser that knows every fingerprint calls plain Norwegian or
// Latin something nobody can speak. Loading takes a few milliseconds, so make one and keep it.
// One guess runs at a time; calls from other threads wait.
class LanguageGuesser {
  public:
    // Where Debian installs the fingerprints.
    static QString DefaultFolder();

    // `codes` are fingerprint names, as the files in `folder` are named without ".lm": "en",
    // "de", "ru", "sr-Latn", "zh-Hans".
    explicit LanguageGuesser(const QStringList& codes, const QString& folder = DefaultFolder());
    ~LanguageGuesser();
    LanguageGuesser(const LanguageGuesser&) = delete;
    LanguageGuesser& operator=(const LanguageGuesser&) = delete;

    // False when a fingerprint asked for could not be read (or none was asked for).
    bool ready() const { return ready_; }
    QStringList codes() const;

    // The likeliest codes, best first: the best and any that come close to it. Empty when the
    // sample is too short to tell, or when so many come close that the text is like none.
    QStringList guess(const QByteArray& utf8) const;

    // Fewer bytes than this give no guess.
    static constexpr int kShortestSample = 200;

  private:
    struct Fingerprint;
    std::vector<std::unique_ptr<Fingerprint>> fingerprints_;
    bool ready_ = false;
    mutable std::mutex mutex_;
};

}  // namespace pv
