#pragma once

#include <QString>
#include <utility>
#include <variant>

namespace pv {

// Why something could not be done, in the words the user reads, and whose fault it is: the
// document's own (it fails again as it is) or one that may pass when tried again (a full disk, a
// stalled or killed tool, a speech engine or encoder that failed). The command line exits 1 for
// the first and 75 for the second; a run's record says "permanent" or "transient".
struct Failure {
    enum class Kind { OfDocument, MayPass };

    QString words;
    Kind kind = Kind::OfDocument;

    bool mayPass() const { return kind == Kind::MayPass; }
    static Failure ofDocument(QString words) { return {std::move(words), Kind::OfDocument}; }
    static Failure passing(QString words) { return {std::move(words), Kind::MayPass}; }
    static Failure of(QString words, bool mayPass) {
        return {std::move(words), mayPass ? Kind::MayPass : Kind::OfDocument};
    }
    friend bool operator==(const Failure&, const Failure&) = default;
};

// A value, or the failure that kept it from being made.
template <class T>
class Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Failure failure) : state_(std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const Failure& failure() const { return std::get<1>(state_); }

  private:
    std::variant<T, Failure> state_;
};

// Done, or the failure that kept it from being done.
struct Done {};
using Outcome = Result<Done>;
inline Outcome Succeeded() {
    return Done{};
}

}  // namespace pv
