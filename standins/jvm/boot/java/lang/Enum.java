package java.lang;

public abstract class Enum<E extends Enum<E>> implements Comparable<E>, java.io.Serializable {
    private final String name;
    private final int ordinal;

    protected Enum(String name, int ordinal) { this.name = name; this.ordinal = ordinal; }
    public final String name() { return name; }
    public final int ordinal() { return ordinal; }
    public String toString() { return name; }
    public final boolean equals(Object other) { return this == other; }
    public final int hashCode() { return super.hashCode(); }
    public final int compareTo(E other) {
        Enum<?> o = other;
        if (o.getDeclaringClass() != getDeclaringClass()) throw new ClassCastException();
        return ordinal - o.ordinal;
    }
    public final Class<E> getDeclaringClass() {
        Class<?> c = getClass();
        Class<?> s = c.getSuperclass();
        return (Class<E>) (s == Enum.class ? c : s);
    }
    public static <T extends Enum<T>> T valueOf(Class<T> type, String name) {
        if (name == null) throw new NullPointerException("Name is null");
        Object[] constants = constantsOf(type);
        if (constants == null) throw new IllegalArgumentException(type.getName() + " is not an enum type");
        for (Object c : constants)
            if (((Enum<?>) c).name.equals(name)) return type.cast(c);
        throw new IllegalArgumentException("No enum constant " + type.getCanonicalName() + "." + name);
    }
    // The class's values(), null when it has none.
    private static native Object[] constantsOf(Class<?> type);
}
