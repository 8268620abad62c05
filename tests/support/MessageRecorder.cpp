#include "support/MessageRecorder.h"

#include <QCoreApplication>
#include <QThread>

MessageRecorder::MessageRecorder() { SetMessageSink(this); }

MessageRecorder::~MessageRecorder() { SetMessageSink(nullptr); }

MessageAnswer MessageRecorder::Show(QWidget* owner, const std::string& caption,
                                    const std::string& text, MessageIcon icon,
                                    MessageButtons buttons) {
    const QCoreApplication* app = QCoreApplication::instance();
    std::lock_guard lock(mutex_);
    shown.push_back(
        {owner, caption, text, icon, buttons, app && QThread::currentThread() == app->thread()});
    if (buttons != MessageButtons::YesNo) return MessageAnswer::Ok;
    if (answers.empty()) return questionAnswer;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::string> MessageRecorder::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const Message& message : shown) texts.push_back(message.text);
    return texts;
}

size_t MessageRecorder::Count() const {
    std::lock_guard lock(mutex_);
    return shown.size();
}

testing::AssertionResult MessageRecorder::ShowedOne(const std::string& caption,
                                                    const std::string& part) const {
    std::lock_guard lock(mutex_);
    if (shown.size() == 1 && shown[0].caption == caption &&
        shown[0].text.find(part) != std::string::npos)
        return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << shown.size() << " boxes shown, not one \"" << caption << "\" with \"" << part
            << "\"";
    for (const Message& message : shown)
        failure << "; \"" << message.caption << "\": " << message.text;
    return failure;
}
