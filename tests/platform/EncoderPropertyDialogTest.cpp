// An encoder's configuration dialog edits its own properties: values written on OK, and a
// value the property refuses never written.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/media/EncoderProperties.h"
#include "platform/media/GstInit.h"
#include "platform/ui/EncoderPropertyDialog.h"

namespace {

TEST(EncoderPropertyDialog, OkWritesTheEditsAndRefusesWhatThePropertyRefuses) {
    media::InitGStreamer();
    media::ElementRef encoder(gst_element_factory_make("jpegenc", nullptr));
    CEncoderPropertyDialog dialog(encoder.get());
    auto* quality = qobject_cast<QLineEdit*>(dialog.Editor("quality"));
    auto* method = qobject_cast<QComboBox*>(dialog.Editor("idct-method"));
    auto* snapshot = qobject_cast<QCheckBox*>(dialog.Editor("snapshot"));
    ASSERT_TRUE(quality && method && snapshot);
    EXPECT_EQ(quality->text(), "85");

    quality->setText("101");
    snapshot->setChecked(true);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(quality->text(), "85") << "the refused text is put back";
    EXPECT_EQ(PropertyText(G_OBJECT(encoder.get()), "snapshot"), "true")
        << "the valid edit is kept";

    quality->setText("30");
    method->setCurrentText("float");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(PropertyText(G_OBJECT(encoder.get()), "quality"), "30");
    EXPECT_EQ(PropertyText(G_OBJECT(encoder.get()), "idct-method"), "float");
}

// Each row is titled by the property's nick and described by its blurb, as the element's
// GParamSpec gives them; a window that holds every row shows no scroll bar.
TEST(EncoderPropertyDialog, RowsShowTheNickAndBlurbAndTheWindowFitsThem) {
    media::InitGStreamer();
    media::ElementRef encoder(gst_element_factory_make("jpegenc", nullptr));
    CEncoderPropertyDialog dialog(encoder.get());
    dialog.show();
    for (const char* name : {"quality", "idct-method", "snapshot"}) {
        SCOPED_TRACE(name);
        const GParamSpec* spec =
            g_object_class_find_property(G_OBJECT_GET_CLASS(encoder.get()), name);
        ASSERT_TRUE(spec);
        QWidget* editor = dialog.Editor(name);
        ASSERT_TRUE(editor);
        auto* form = qobject_cast<QFormLayout*>(editor->parentWidget()->layout());
        ASSERT_TRUE(form);
        auto* title = qobject_cast<QLabel*>(form->labelForField(editor));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text().toStdString(),
                  g_param_spec_get_nick(const_cast<GParamSpec*>(spec)));
        EXPECT_NE(title->text().toStdString(), name) << "the nick, not the internal name";
        auto* blurb = dialog.findChild<QLabel*>(QString(name) + ".blurb");
        ASSERT_TRUE(blurb);
        EXPECT_EQ(blurb->text().toStdString(),
                  g_param_spec_get_blurb(const_cast<GParamSpec*>(spec)));
    }
    auto* scroll = dialog.findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "a few rows need no scrolling";
    EXPECT_GE(scroll->viewport()->width(), scroll->widget()->sizeHint().width());
    EXPECT_GE(scroll->viewport()->height(), scroll->widget()->sizeHint().height());
}

}  // namespace
