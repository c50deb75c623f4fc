// What an operation that can fail gives back: its value, or the reason it
// failed as one French sentence for the person using the program (UTF-8, no
// line end, ready for con::say_problem or a message on the screen).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace con {

struct Failure {
    std::string message;
};

template <class T = void>
class Outcome {
  public:
    Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Outcome(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only when !ok().
    const Failure& failure() const { return std::get<1>(state_); }
    const std::string& message() const { return failure().message; }

  private:
    std::variant<T, Failure> state_;
};

template <>
class Outcome<void> {
  public:
    Outcome() = default;
    Outcome(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }

    // Only when !ok().
    const Failure& failure() const { return *failure_; }
    const std::string& message() const { return failure_->message; }

  private:
    std::optional<Failure> failure_;
};

}  // namespace con
