#!/usr/bin/env python3
"""Runs a program on a pseudo-terminal of its own inside the terminal that
starts this relay (the xterm of docs/screenshots), so that a script can type
into it and know when a screen is complete.

    screen_relay.py CONTROL REPLIES LOG -- PROGRAM [ARGUMENTS...]

CONTROL is a FIFO of commands, one a line:
    keys HEX   the bytes HEX, as if typed at the program's terminal
    size COLUMNS ROWS
               asks the terminal to take that size (xterm's window operation);
               the program's terminal follows whenever the terminal's size changes
    settle     answered on REPLIES (a FIFO) with "settled OFFSET" once the
               program waits for input, all it wrote has reached the terminal
               and the terminal has taken it in; OFFSET is the length of LOG
    quit       ends the program (SIGHUP, as a closed window does) and the relay
LOG receives every byte the program writes, for the script to read what a
screen holds. The relay ends when the program does; its exit status follows.
"""

import errno
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import tty

# A status report asked of the terminal: its answer comes only after the
# terminal has taken in everything written before the question.
STATUS_REQUEST = b"\033[5n"
STATUS_ANSWER = b"\033[0n"
# System calls in which a program waits for input.
WAITING_CALLS = {0, 7, 23, 232, 270, 271, 281}  # read, poll, select, epoll_wait, pselect6, ppoll, epoll_pwait
SETTLE_CHECK_SECONDS = 0.01


def waits_for_input(pid):
    """True when the process sleeps in one of the waiting calls."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as stat:
            state = stat.read().rsplit(b")", 1)[1].split()[0]
        with open(f"/proc/{pid}/syscall", "rb") as syscall:
            call = syscall.read().split()[0]
    except (OSError, IndexError):
        return False
    return state == b"S" and call.isdigit() and int(call) in WAITING_CALLS


def pending_bytes(fd):
    count = fcntl.ioctl(fd, termios.FIONREAD, struct.pack("i", 0))
    return struct.unpack("i", count)[0]


def copy_size(master):
    size = fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8)
    fcntl.ioctl(master, termios.TIOCSWINSZ, size)


def write_all(fd, data):
    while data:
        written = os.write(fd, data)
        data = data[written:]


def main():
    separator = sys.argv.index("--")
    control_path, replies_path, log_path = sys.argv[1:separator]
    command = sys.argv[separator + 1:]

    tty.setraw(0)
    pid, master = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    copy_size(master)
    # A change of the terminal's size wakes the loop through this pipe.
    resized, resized_writer = os.pipe()
    os.set_blocking(resized_writer, False)
    signal.set_wakeup_fd(resized_writer)
    signal.signal(signal.SIGWINCH, lambda number, frame: None)

    # Opened for writing too, so that the FIFO never reads as ended.
    control = os.open(control_path, os.O_RDWR | os.O_NONBLOCK)
    log = open(log_path, "wb", buffering=0)
    logged = 0
    commands = b""
    answers = b""
    settle_wanted = False  # a settle command waits for its answer
    asked = None  # the log length when the status was asked
    program_open = True

    while program_open:
        timeout = SETTLE_CHECK_SECONDS if settle_wanted and asked is None else None
        readable, _, _ = select.select([master, 0, control, resized], [], [], timeout)
        if master in readable:
            try:
                output = os.read(master, 65536)
            except OSError as error:
                if error.errno != errno.EIO:
                    raise
                output = b""
            if not output:
                program_open = False
                break
            write_all(1, output)
            log.write(output)
            logged += len(output)
        if resized in readable:
            os.read(resized, 4096)
            copy_size(master)
        if 0 in readable:
            answers += os.read(0, 4096)
            if asked is not None and STATUS_ANSWER in answers:
                answers = b""
                with open(replies_path, "w") as replies:
                    replies.write(f"settled {asked}\n")
                asked = None
                settle_wanted = False
            elif len(answers) > 4096:
                answers = answers[-16:]
        if control in readable:
            commands += os.read(control, 65536)
            while b"\n" in commands:
                line, commands = commands.split(b"\n", 1)
                word, _, argument = line.decode().partition(" ")
                if word == "keys":
                    write_all(master, bytes.fromhex(argument))
                elif word == "size":
                    columns, rows = argument.split()
                    write_all(1, f"\033[8;{rows};{columns}t".encode())
                elif word == "settle":
                    settle_wanted = True
                elif word == "quit":
                    os.kill(pid, signal.SIGHUP)
        if settle_wanted and asked is None and waits_for_input(pid) and pending_bytes(master) == 0:
            asked = logged
            write_all(1, STATUS_REQUEST)

    _, status = os.waitpid(pid, 0)
    sys.exit(os.waitstatus_to_exitcode(status) & 0xFF)


if __name__ == "__main__":
    main()
