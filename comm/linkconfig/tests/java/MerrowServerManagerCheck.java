import com.vantrel.devkit.systems.tarsin.MerrowServerManager;

// The server manager's registrations of daemon-path servers.
class MerrowServerManagerCheck {
  static void run() {
    MerrowServerManager m = new MerrowServerManager();
    linkconfig.same(m.zolRegisterServer("NINECHARS", "h9", "u", "p", 0), 1, "name of 9 characters");
    linkconfig.same(m.zolDeregisterServer("NINECHARS"), 1, "deregister a name of 9 characters");
    linkconfig.same(m.zolRegisterServer("SYSA", "sysa.host", "user", "x".repeat(300), 0), 0, "register");
    linkconfig.same(m.zolRegisterServer("SYSA", "sysa.host", "user", "p", 0), 3, "same name and host");
    linkconfig.same(m.zolRegisterServer("SYSA", "other.host", "user", "p", 0), 2, "same name, other host");
    linkconfig.same(m.zolRegisterServer("SYSB", "sysa.host", "user", "p", 0), 4, "second name for the host");
    linkconfig.same(linkconfig.GetMerrowServerName("sysa.host"), "SYSA", "the host's server name");
    linkconfig.same(linkconfig.ccGetSignonPassword("SYSA"), "x".repeat(256), "password cut to 256");
    String[] hosts = linkconfig.ccGetServerList();
    linkconfig.check(hosts != null && hosts.length == 1 && hosts[0].equals("sysa.host"), "host list");
    linkconfig.same(m.zolDeregisterServer("SYSA"), 0, "deregister");
    linkconfig.same(m.zolDeregisterServer("SYSA"), 5, "deregister again");
  }
}
