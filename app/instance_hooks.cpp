#include "app/instance_hooks.h"

#include "app/program.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "app/unattended_prompts.h"

namespace vm {

void ConnectInstanceHooks(Program& program, SingleInstance& instance, UnattendedPrompts& prompts) {
    program.Hooks.HandOverToRunningInstance = [&program, &instance, &prompts] {
        using Outcome = SingleInstance::Outcome;
        // The running copy answers with a window of its own, which may take the focus
        // only with what the desktop gave this start.
        std::vector<std::string> arguments = program.Arguments;
        for (std::string& argument : ActivationArguments(program.Activation))
            arguments.push_back(std::move(argument));
        const Outcome outcome = instance.HandOverOrListen(
            program.State.DataFolder, arguments, program.WorkingDirectory,
            [&program](const QStringList& handed) { ReceiveHandedOverStart(program, handed); });
        if (outcome == Outcome::NoAnswer)
            prompts.ShowMessage(UnansweredHandOverText(program.Arguments),
                                QStringLiteral("Already Running"), MessageIcon::Exclamation);
        return outcome == Outcome::HandedOver || outcome == Outcome::NoAnswer;
    };
    program.Hooks.StopAsking = [&prompts, &instance] {
        prompts.SetUnattended();
        instance.StopListening();
    };
}

} // namespace vm
