#pragma once

// Stands in for the message sink while it lives: records every box a user would have seen,
// from any thread, and answers its questions (queued answers first, then questionAnswer).

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/MessageSink.h"

class MessageRecorder : public IMessageSink {
public:
    struct Message {
        QWidget* owner;
        std::string caption, text;
        MessageIcon icon;
        MessageButtons buttons;
        bool onUiThread;
    };

    MessageRecorder();
    ~MessageRecorder() override;
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    MessageAnswer Show(QWidget* owner, const std::string& caption, const std::string& text,
                       MessageIcon icon, MessageButtons buttons) override;
    // The texts shown so far, in order; safe while another thread shows more.
    std::vector<std::string> Texts() const;
    size_t Count() const;
    // Exactly one box was shown, with caption, and its text holds part; else what was shown.
    testing::AssertionResult ShowedOne(const std::string& caption, const std::string& part) const;

    // Read or cleared only while no other thread shows a box.
    std::vector<Message> shown;
    std::deque<MessageAnswer> answers;                  // to the next questions, in order
    MessageAnswer questionAnswer = MessageAnswer::Yes;  // to any question after those

private:
    mutable std::mutex mutex_;
};
