#include "app/instance_hooks.h"

#include "app/program.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "app/unattended_prompts.h"

namespace vm {

void ConnectInstanceHooks(Program& program, SingleInstance& instance, UnattendedPrompts& prompts) {
    program.Hooks.HandOverToRunningInstance = [&program, &instance, &prompts] {
        using Outcome = SingleInstance::Outcome;
        const Outcome outcome = instance.HandOverOrListen(
            program.State.DataFolder, program.Arguments, program.WorkingDirectory,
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
