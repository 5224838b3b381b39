/*
 * Carries out the dialog's button clicks; m_bModal decides whether closing ends the process.
 */
#include "host/Form2.h"

#include "host/Module1.h"
#include "platform/ProcessFilesTime.h"

void Form2::CmdClose_Click() {
    if (m_bModal) {
        CloseModal();
        return;
    }
    plat::ExitProcess(0);
}

void Form2::CmdWebsite_Click() {
    Module1::OpenWebPage(QUILLOW_WEB_ADDRESS);
}
