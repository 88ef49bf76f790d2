# The host's running sshd reads its configuration again when it is told to, through systemd
# where that is the init and otherwise through the init script; both helpers ask
# policy-rc.d first, and invoke-rc.d leaves the script alone where there is no init (a
# container, a chroot). An sshd that is not running reads its settings when it starts.
reload_sshd() {
  if [ -d /run/systemd/system ]; then
    deb-systemd-invoke try-reload-or-restart ssh.service || reload_failed
  elif [ -x /etc/init.d/ssh ]; then
    invoke-rc.d ssh reload || reload_failed
  fi
}

reload_failed() {
  echo "brix-ssh: sshd could not be told to read its configuration again; reload it" \
    "yourself (systemctl reload ssh)" >&2
}
