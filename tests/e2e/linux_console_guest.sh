#!/bin/sh
# The /init of the machine that tests/e2e/linux_console.py boots: busybox,
# prismola and its libraries in an initramfs, no disk. It runs one case
# (the kernel's "case=" parameter reaches init as $case) on the console
# tty1 as the controlling terminal, with TERM=linux, and answers the test's
# questions on the serial port. Between the steps the case marks where it
# is: an emptied screen whose first row says what happened with the
# console's size ("vorher 25 80", "nachher 0 25 80": the exit status, then
# stty's rows and columns), a probe line whose pixels show the console's
# font, and the cursor on the row below; the test's Enter goes on.
if [ "$1" != case ]; then
    /bin/busybox --install -s /bin
    export PATH=/bin TERM=linux
    mount -t proc proc /proc
    mount -t sysfs sysfs /sys
    mount -t devtmpfs devtmpfs /dev
    chmod 666 /dev/tty1  # for the run as a user who does not own the console
    # The test's questions, a line each: "screen" gives the console's rows,
    # columns and cursor (the header of /dev/vcsa1), "syscall" the system
    # call the program waits in, "kill SIG" sends SIG to the program.
    (
        stty raw -echo
        while read -r question argument; do
            case $question in
                screen) echo "screen $(head -c 4 /dev/vcsa1 | od -An -tu1)" ;;
                syscall) echo "syscall $(cat /proc/"$(pidof prismola)"/syscall)" ;;
                kill) kill -"$argument" "$(pidof prismola)" && echo killed ;;
            esac
        done
    ) </dev/ttyS0 >/dev/ttyS0 2>&1 &
    setsid -c sh /init case "$case" <>/dev/tty1 >&0 2>&1
    poweroff -f
fi

probe="Zeichen: äöü ß ° ─│┌ Ende"
mark() {
    clear
    echo "$1 $(stty size)"
    echo "$probe"
    read -r _
}

case $2 in
    trial)
        # The test only asks whether the machine has come up.
        read -r _
        ;;
    plain | rows50)
        mark vorher
        prismola
        mark "nachher $?"
        ;;
    refused)
        mark vorher
        # Not the console's session, and no capability: the console refuses
        # its font.
        su -p -s /bin/sh nobody -c 'exec setsid prismola'
        echo "verweigert $? $(stty size)"
        read -r _
        mark danach
        ;;
    userfont)
        loadfont </font.psf
        mark vorher
        prismola
        mark "nachher $?"
        ;;
    stops)
        set -m  # job control: Ctrl-Z stops the program, fg continues it
        mark vorher
        prismola
        mark "angehalten $?"
        fg
        mark "beendet $?"
        ;;
esac
