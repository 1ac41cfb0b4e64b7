package java.lang;

// A class block of the virtual machine is itself the Class object; it has no
// fields of its own here.
public final class Class<T> {
    private Class() {}
    public native String getName();
    public native Class<? super T> getSuperclass();
    public native boolean isInterface();
    public native boolean isArray();
    public native boolean isInstance(Object o);
    public String toString() { return (isInterface() ? "interface " : "class ") + getName(); }
}
