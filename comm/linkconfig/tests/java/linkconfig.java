// The settings page's native methods, as the page declares them, and a check
// of each group against the store. Exits with 1 at the first wrong answer.
public class linkconfig {
  static { System.loadLibrary("linkconfig"); }

  public static native long ccGetLastError();
  public static native void setLastError(long value);
  public static native void setMessages();
  public static native void resetMessages();
  public static native void showSTRMERROWSettingsMessage();
  public static native boolean GetPlxScanOpen();
  public static native long SetPlxScanOpen(byte value);
  public static native int GetDefaultCCSID();
  public static native long SetDefaultCCSID(byte value);
  public static native long SetBumpSTRMERROWServers(byte value);
  public static native long SetTCPPort(int value);
  public static native long SetTCPDNS(byte value);
  public static native long SetTCPAnnounce(byte value);
  public static native long SetStartupSound(String value);
  public static native void setCMTSetting(String value);
  public static native long SetRestrictUID(String value);
  public static native long SetRestrictServer(String value);
  public static native long SetSTRMERROWUID(String value);
  public static native long SetSTRMERROWPWD(String value);
  public static native long SetDefaultServer(String value);
  public static native long SetCurrentLibrary(String server, String library);
  public static native long SetLibraryList(String server, String[] libraries);
  public static native long SetMerrowServerOrder(String[] names);
  public static native String[] GetMerrowServerList();
  public static native String[] ccGetServerList();
  public static native String GetMerrowServerName(String host);
  public static native long SetMerrowServerName(String host, String name);
  public static native String ccGenMerrowServerName(String host);
  public static native int ccIsSTRMERROWServer(String server);
  public static native String ccGetUserID(String server);
  public static native String ccGetUserPassword(String server);
  public static native long ccSetUserIDPWD(String server, String user, String password);
  public static native int ccSetTempUIDPwd(String server, String user, String password);
  public static native String ccGetSignonUID(String server);
  public static native String ccGetSignonPassword(String server);
  public static native long promptSignon(String server);
  public static native String scramble(String password);
  public static native String unscramble(String text);
  public static native long ccAddServer(String host);
  public static native long DeleteServer(String host);
  public static native String ccGetHostVersion(String server);
  public static native boolean ccCheckPTF(String server, String product, String release, String selection);
  public static native boolean ccHasPTFAuth(String server);
  public static native boolean ccIsAPPC(String server);
  public static native boolean GetServerActive(String server);
  public static native String ccGetLongServerName(String server);
  public static native boolean ccCheckFeature(String feature);
  public static native void ccShutdownServer(String server);
  public static native void ccLogError(String text);
  public static native void makeBackups();
  public static native void restoreBackups();
  public static native void removeBackups();
  public static native String ccGetPTFFileName();
  public static native String ccGetLogFileName();
  public static native String ccGetXMLFileName(String name);

  static int checks = 0;

  static void check(boolean ok, String what) {
    ++checks;
    if (!ok) {
      System.out.println("FAILED: " + what);
      System.exit(1);
    }
  }

  static void same(Object got, Object want, String what) {
    check(got == null ? want == null : got.equals(want), what + ": got " + got + ", want " + want);
  }

  public static void main(String[] args) {
    // The last-error word.
    setLastError(5);
    same(ccGetLastError(), 5L, "setLastError then ccGetLastError");

    // Single values, with the texts converted both ways.
    same(SetStartupSound("*beep"), 133L, "*beep in lower case");
    same(ccGetLastError(), 133L, "last error after *beep");
    same(SetStartupSound("*NONE"), 0L, "*NONE");
    same(SetTCPPort(446), 0L, "SetTCPPort");
    same(SetDefaultCCSID((byte) 37), 0L, "SetDefaultCCSID");
    same(GetDefaultCCSID(), 37, "GetDefaultCCSID");
    same(SetPlxScanOpen((byte) 1), 0L, "SetPlxScanOpen");
    check(GetPlxScanOpen(), "GetPlxScanOpen");
    same(SetRestrictUID("usr\u00e9"), 0L, "a user ID with a character of the code page");
    same(SetBumpSTRMERROWServers((byte) 0), 0L, "SetBumpSTRMERROWServers");
    setCMTSetting("anything");
    same(SetSTRMERROWPWD("secret"), 0L, "SetSTRMERROWPWD");

    // Libraries and lists.
    same(SetLibraryList("SRV1", new String[] {"LIBA", "LIBB"}), 0L, "SetLibraryList");
    same(SetCurrentLibrary("SRV1", "MYLIB"), 0L, "SetCurrentLibrary");
    same(SetMerrowServerOrder(null), 0L, "SetMerrowServerOrder(null)");
    same(GetMerrowServerList(), null, "no server active");
    same(ccGetServerList(), null, "no server active (hosts)");

    // Server names.
    same(ccGenMerrowServerName("myhost.example.com"), "MYHOST", "ccGenMerrowServerName");
    same(ccGenMerrowServerName(""), null, "empty host");
    same(GetMerrowServerName("other.example.com"), "OTHER", "GetMerrowServerName proposes");
    same(ccGetLastError(), 1025L, "last error of an unknown host");
    same(ccIsSTRMERROWServer("NONE"), 0, "ccIsSTRMERROWServer");
    same(ccGetLastError(), 1025L, "last error of ccIsSTRMERROWServer");

    // Sign-on values.
    same(ccGetUserID("UNKNOWN"), null, "unknown server's user ID");
    same(ccGetLastError(), 0L, "store code of an unknown server");
    same(ccSetUserIDPWD("SYSA", "user1", "pw1"), 0L, "ccSetUserIDPWD");
    same(ccGetUserID("SYSA"), "user1", "ccGetUserID");
    same(ccGetUserPassword("SYSA"), "pw1", "ccGetUserPassword");
    same(ccSetTempUIDPwd("NONE", "u", "p"), 1025, "temporary sign-on of an inactive server");
    same(ccGetSignonUID("NONE"), null, "sign-on user ID of an inactive server");
    String scrambled = scramble("pw");
    check(scrambled.length() > 10, "scrambled form is longer than 10");
    same(unscramble(scrambled), "pw", "unscramble");
    same(unscramble(""), "", "unscramble empty");

    // Server table and files.
    same(ccAddServer("SYSA"), 0L, "ccAddServer");
    same(DeleteServer("SYSA"), 0L, "DeleteServer");
    check(ccGetXMLFileName("Local.xml").endsWith("Local.xml"), "ccGetXMLFileName");
    check(ccGetPTFFileName().endsWith("/install/kapirequ.txt"), "ccGetPTFFileName");
    makeBackups();
    removeBackups();

    // Host checks of a server that is not active.
    same(ccGetHostVersion("NONE"), "", "host version of an inactive server");
    same(GetServerActive("NONE"), false, "GetServerActive");
    same(ccIsAPPC("NONE"), false, "ccIsAPPC");
    same(ccGetLongServerName("NONE"), "", "ccGetLongServerName");
    same(ccCheckFeature("nosuchfeature"), true, "unknown feature");
    same(ccCheckFeature("merrow"), ccCheckFeature("MERROW"), "feature names ignore case");
    // The installed tree's components: the editor and the GUI designer are
    // there, products the tree does not carry are not.
    same(ccCheckFeature("MERROW"), true, "the editor is installed");
    same(ccCheckFeature("Plenvo"), true, "the GUI designer is installed");
    same(ccCheckFeature("GLENMARSTUDIO"), false, "no studio is installed");
    same(ccCheckFeature("KIVTEL"), false, "no Java kit is installed");
    // No such server is active: nothing is shut down.
    ccShutdownServer("NONE");
    same(ccGetLastError(), 32752L, "shutdown code");

    // The settings-changed question runs only after a change.
    resetMessages();
    showSTRMERROWSettingsMessage();

    // The server manager's registrations.
    MerrowServerManagerCheck.run();
    System.out.println("OK " + checks);
  }
}
