// GameWindow's controls, reached by name as the handlers reach them: one accessor
// per named control, in the order of the control table. An array's accessor yields
// the whole array; with an index it yields a member.
#pragma once

#include <window/build.h>
#include <engine/control_array.h>
#include <engine/form.h>

namespace window {

// A form built from the definition before any accessor looks for its controls.
class DefinedForm : public engine::Form {
protected:
    DefinedForm()
        : Form("GameWindow")
    {
        build(*this);
    }

    template<typename T>
    T& control(const char* name)
    {
        return static_cast<T&>(single(name));
    }
};

class GameWindowControls : public DefinedForm {
public:
    engine::CommandButton& Command7() const { return m_command7; }
    engine::CommandButton& Command6() const { return m_command6; }
    engine::CommandButton& Command5() const { return m_command5; }
    engine::ControlArray<engine::CommandButton>& Command4() { return m_command4; }
    engine::CommandButton& Command4(engine::Int16 index) const { return m_command4(index); }
    engine::CommandButton& Command3() const { return m_command3; }
    engine::Timer& Timer2() const { return m_timer2; }
    engine::CommandButton& Command2() const { return m_command2; }
    engine::OptionButton& Option10() const { return m_option10; }
    engine::OptionButton& Option9() const { return m_option9; }
    engine::OptionButton& Option8() const { return m_option8; }
    engine::OptionButton& Option7() const { return m_option7; }
    engine::OptionButton& Option6() const { return m_option6; }
    engine::OptionButton& Option5() const { return m_option5; }
    engine::OptionButton& Option4() const { return m_option4; }
    engine::OptionButton& Option3() const { return m_option3; }
    engine::OptionButton& Option2() const { return m_option2; }
    engine::OptionButton& Option1() const { return m_option1; }
    engine::CommandButton& Command1() const { return m_command1; }
    engine::Timer& Timer1() const { return m_timer1; }
    engine::ControlArray<engine::Image>& Image13() { return m_image13; }
    engine::Image& Image13(engine::Int16 index) const { return m_image13(index); }
    engine::ControlArray<engine::Image>& Image12() { return m_image12; }
    engine::Image& Image12(engine::Int16 index) const { return m_image12(index); }
    engine::Image& Image10() const { return m_image10; }
    engine::Image& Image9() const { return m_image9; }
    engine::ControlArray<engine::Label>& Label3() { return m_label3; }
    engine::Label& Label3(engine::Int16 index) const { return m_label3(index); }
    engine::Label& Label2() const { return m_label2; }
    engine::Label& Label1() const { return m_label1; }
    engine::ControlArray<engine::Image>& Image8() { return m_image8; }
    engine::Image& Image8(engine::Int16 index) const { return m_image8(index); }
    engine::ControlArray<engine::Image>& Image7() { return m_image7; }
    engine::Image& Image7(engine::Int16 index) const { return m_image7(index); }
    engine::ControlArray<engine::Image>& Image6() { return m_image6; }
    engine::Image& Image6(engine::Int16 index) const { return m_image6(index); }
    engine::ControlArray<engine::Image>& Image5() { return m_image5; }
    engine::Image& Image5(engine::Int16 index) const { return m_image5(index); }
    engine::ControlArray<engine::Image>& Image4() { return m_image4; }
    engine::Image& Image4(engine::Int16 index) const { return m_image4(index); }
    engine::ControlArray<engine::Image>& Image3() { return m_image3; }
    engine::Image& Image3(engine::Int16 index) const { return m_image3(index); }
    engine::ControlArray<engine::Image>& Image2() { return m_image2; }
    engine::Image& Image2(engine::Int16 index) const { return m_image2(index); }
    engine::ControlArray<engine::Image>& Image1() { return m_image1; }
    engine::Image& Image1(engine::Int16 index) const { return m_image1(index); }
    engine::Image& Image11() const { return m_image11; }

private:
    engine::CommandButton& m_command7 { control<engine::CommandButton>("Command7") };
    engine::CommandButton& m_command6 { control<engine::CommandButton>("Command6") };
    engine::CommandButton& m_command5 { control<engine::CommandButton>("Command5") };
    engine::ControlArray<engine::CommandButton> m_command4 { *this, "Command4" };
    engine::CommandButton& m_command3 { control<engine::CommandButton>("Command3") };
    engine::Timer& m_timer2 { control<engine::Timer>("Timer2") };
    engine::CommandButton& m_command2 { control<engine::CommandButton>("Command2") };
    engine::OptionButton& m_option10 { control<engine::OptionButton>("Option10") };
    engine::OptionButton& m_option9 { control<engine::OptionButton>("Option9") };
    engine::OptionButton& m_option8 { control<engine::OptionButton>("Option8") };
    engine::OptionButton& m_option7 { control<engine::OptionButton>("Option7") };
    engine::OptionButton& m_option6 { control<engine::OptionButton>("Option6") };
    engine::OptionButton& m_option5 { control<engine::OptionButton>("Option5") };
    engine::OptionButton& m_option4 { control<engine::OptionButton>("Option4") };
    engine::OptionButton& m_option3 { control<engine::OptionButton>("Option3") };
    engine::OptionButton& m_option2 { control<engine::OptionButton>("Option2") };
    engine::OptionButton& m_option1 { control<engine::OptionButton>("Option1") };
    engine::CommandButton& m_command1 { control<engine::CommandButton>("Command1") };
    engine::Timer& m_timer1 { control<engine::Timer>("Timer1") };
    engine::ControlArray<engine::Image> m_image13 { *this, "Image13" };
    engine::ControlArray<engine::Image> m_image12 { *this, "Image12" };
    engine::Image& m_image10 { control<engine::Image>("Image10") };
    engine::Image& m_image9 { control<engine::Image>("Image9") };
    engine::ControlArray<engine::Label> m_label3 { *this, "Label3" };
    engine::Label& m_label2 { control<engine::Label>("Label2") };
    engine::Label& m_label1 { control<engine::Label>("Label1") };
    engine::ControlArray<engine::Image> m_image8 { *this, "Image8" };
    engine::ControlArray<engine::Image> m_image7 { *this, "Image7" };
    engine::ControlArray<engine::Image> m_image6 { *this, "Image6" };
    engine::ControlArray<engine::Image> m_image5 { *this, "Image5" };
    engine::ControlArray<engine::Image> m_image4 { *this, "Image4" };
    engine::ControlArray<engine::Image> m_image3 { *this, "Image3" };
    engine::ControlArray<engine::Image> m_image2 { *this, "Image2" };
    engine::ControlArray<engine::Image> m_image1 { *this, "Image1" };
    engine::Image& m_image11 { control<engine::Image>("Image11") };
};

} // namespace window
